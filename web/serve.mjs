// Serves the web build (build-web/) on the loopback interface: only files inside that
// folder, with the types browsers need (application/wasm lets the module compile while it
// streams), gzip-compressed where that helps and the browser accepts it, as a web server
// would. Usage: node web/serve.mjs [PORT] [FOLDER]; port 0 picks a free one. Prints the
// address it listens on as its first line.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const port = Number(process.argv[2] ?? 8000);
const folder = path.resolve(process.argv[3] ?? path.join(here, '..', 'build-web'));
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png', '.pack': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.ico': 'image/x-icon', '.svg': 'image/svg+xml',
};

// Pictures and the sound bank are compressed already; the rest shrinks several times.
const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.json', '.pack', '.webmanifest', '.ico', '.svg']);
const gzipped = new Map();  // file -> { mtimeMs, body }

function gzipOf(file, st) {
  const kept = gzipped.get(file);
  if (kept && kept.mtimeMs === st.mtimeMs) return kept.body;
  const body = zlib.gzipSync(fs.readFileSync(file), { level: 6 });
  gzipped.set(file, { mtimeMs: st.mtimeMs, body });
  return body;
}

const server = http.createServer((req, res) => {
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch {
    res.writeHead(400).end();
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(folder, '.' + name);
  if (!file.startsWith(folder + path.sep) || (req.method !== 'GET' && req.method !== 'HEAD')) {
    res.writeHead(404).end();
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
    let body = null;
    if (compressible.has(path.extname(file)) && /\bgzip\b/.test(req.headers['accept-encoding'] ?? '')) {
      try {
        body = gzipOf(file, st);
        headers['Content-Encoding'] = 'gzip';
      } catch {
        body = null;
      }
    }
    headers['Content-Length'] = body ? body.length : st.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') res.end();
    else if (body) res.end(body);
    else fs.createReadStream(file).pipe(res);
  });
});

server.listen(port, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
