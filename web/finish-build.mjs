// Last step of the web build, over the folder that is served: the page's content policy
// with the hashes of its own inline script and style, the build's version (a hash of every
// file served), the offline worker's list of files, and favicon.ico from the 32 px icon.
// Usage: node web/finish-build.mjs FOLDER
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = process.argv[2];
if (!out) {
  console.error('usage: node finish-build.mjs FOLDER');
  process.exit(2);
}
const sha256 = (data) => crypto.createHash('sha256').update(data).digest('base64');

// An ICO file holding one PNG image: every browser reads this form.
function icoOf(png) {
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20);
  const head = Buffer.alloc(22);
  head.writeUInt16LE(0, 0); head.writeUInt16LE(1, 2); head.writeUInt16LE(1, 4);
  head.writeUInt8(width >= 256 ? 0 : width, 6); head.writeUInt8(height >= 256 ? 0 : height, 7);
  head.writeUInt8(0, 8); head.writeUInt8(0, 9);
  head.writeUInt16LE(1, 10); head.writeUInt16LE(32, 12);
  head.writeUInt32LE(png.length, 14); head.writeUInt32LE(22, 18);
  return Buffer.concat([head, png]);
}
const favicon = path.join(out, 'favicon-32.png');
if (fs.existsSync(favicon)) {
  fs.writeFileSync(path.join(out, 'favicon.ico'), icoOf(fs.readFileSync(favicon)));
  fs.rmSync(favicon);
}

const pagePath = path.join(out, 'index.html');
let page = fs.readFileSync(pagePath, 'utf8');
const inline = (tag) => [...page.matchAll(new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`, 'g'))]
  .map((m) => `'sha256-${sha256(m[1])}'`);
const policy = [
  "default-src 'self'",
  `script-src 'self' 'wasm-unsafe-eval' ${inline('script').join(' ')}`,
  `style-src 'self' ${inline('style').join(' ')}`,
  "img-src 'self' data: blob:",
  "media-src 'self' blob:",
  "connect-src 'self'",
  "worker-src 'self'",
  "manifest-src 'self'",
  "object-src 'none'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');
page = page.replace('/*CSP*/', policy);

const served = fs.readdirSync(out).filter((f) => f !== 'sw.js' && f !== 'index.html' && fs.statSync(path.join(out, f)).isFile()).sort();
const version = crypto.createHash('sha256');
version.update(page);
for (const f of served) version.update(f).update(fs.readFileSync(path.join(out, f)));
const build = version.digest('hex').slice(0, 16);
page = page.replace('/*BUILD*/', build);
fs.writeFileSync(pagePath, page);

const worker = fs.readFileSync(path.join(here, 'sw.js'), 'utf8')
  .replace('/*VERSION*/', build)
  .replace('/*FILES*/[]', JSON.stringify(served));
fs.writeFileSync(path.join(out, 'sw.js'), worker);
console.log(`web build ${build}: ${served.length + 2} files kept for offline play`);
