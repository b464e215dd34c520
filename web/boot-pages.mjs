// Names the atlas pages that the first window draws: everything reachable from its symbol
// through the library's children (symbols and drawings), and the pages of text fields'
// glyphs when it has any. The web page downloads these before the first tick and streams
// the rest. Usage: node web/boot-pages.mjs LIBRARY_PACK [SYMBOL] (default "Preloader");
// prints one page file name a line.
import fs from 'node:fs';

const [file, first = 'Preloader'] = process.argv.slice(2);
const pack = JSON.parse(fs.readFileSync(file, 'utf8'));
const symbols = new Map(pack.symbols.map(s => [s.name, s]));
const drawings = new Map(pack.drawings.map(d => [d.name, d]));
const pages = new Set();
const seen = new Set();
let text = false;
const visit = (name) => {
  if (seen.has(name)) return;
  seen.add(name);
  const s = symbols.get(name);
  if (!s) return;
  for (const c of s.children || []) {
    if (c.kind === 'symbol') visit(c.ref);
    else if (c.kind === 'drawing' && drawings.has(c.ref) && drawings.get(c.ref).page >= 0) pages.add(drawings.get(c.ref).page);
    else if (c.kind === 'text') text = true;
  }
};
if (!symbols.has(first)) {
  console.error(`boot-pages: the library has no symbol ${first}`);
  process.exit(1);
}
visit(first);
if (text) for (const f of pack.fonts) for (const g of f.glyphs) if (g[1] >= 0) pages.add(g[1]);
for (const i of [...pages].sort((a, b) => a - b)) console.log(pack.pages[i].file);
