// Names the atlas pages that screens draw, in the order they are first needed: for each
// symbol given, everything reachable from it through the library's children (symbols and
// drawings), and the pages of text fields' glyphs when it has any; a page already named for
// an earlier symbol is not named again. With --rest, every page that none of them reaches
// follows. The web page downloads the first window's pages before the first tick and
// streams the rest in this order. Usage:
//   node web/boot-pages.mjs LIBRARY_PACK [--rest] [SYMBOL...]   (default "Preloader")
// prints one page file name a line.
import fs from 'node:fs';

const args = process.argv.slice(2);
const file = args.shift();
const rest = args[0] === '--rest' ? (args.shift(), true) : false;
const wanted = args.length ? args : ['Preloader'];
const pack = JSON.parse(fs.readFileSync(file, 'utf8'));
const symbols = new Map(pack.symbols.map(s => [s.name, s]));
const drawings = new Map(pack.drawings.map(d => [d.name, d]));
const named = new Set();
const say = (i) => {
  if (named.has(i)) return;
  named.add(i);
  console.log(pack.pages[i].file);
};
for (const first of wanted) {
  if (!symbols.has(first)) {
    console.error(`boot-pages: the library has no symbol ${first}`);
    process.exit(1);
  }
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
  visit(first);
  if (text) for (const f of pack.fonts) for (const g of f.glyphs) if (g[1] >= 0) pages.add(g[1]);
  [...pages].sort((a, b) => a - b).forEach(say);
}
if (rest) pack.pages.forEach((p, i) => say(i));
