// Serves a static folder on 127.0.0.1 as a plain web host would: the right
// types (application/wasm for streaming compilation), gzip for the
// compressible ones, and nothing outside the folder. No special headers are
// needed: the game uses no threads, so no cross-origin isolation.
//   node serve.mjs FOLDER [PORT]   (PORT 0: any free port; the address is printed)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import path from 'node:path';

const root = path.resolve(process.argv[2] || '.');
const port = Number(process.argv[3] ?? 8765);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
const compressible = new Set(['.html', '.js', '.wasm', '.data', '.json', '.webmanifest']);
const gzipped = new Map();  // path -> { mtime, bytes }

const server = createServer(async (req, res) => {
  try {
    const url = new URL(req.url, 'http://localhost');
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(root, '.' + rel);
    if (file !== root && !file.startsWith(root + path.sep)) throw Object.assign(new Error(), { code: 'ENOENT' });
    const info = await stat(file);
    const ext = path.extname(file);
    const headers = { 'Content-Type': types[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    let body;
    if (compressible.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      let hit = gzipped.get(file);
      if (!hit || hit.mtime !== info.mtimeMs) {
        hit = { mtime: info.mtimeMs, bytes: gzipSync(await readFile(file), { level: 9 }) };
        gzipped.set(file, hit);
      }
      body = hit.bytes;
      headers['Content-Encoding'] = 'gzip';
      headers['Vary'] = 'Accept-Encoding';
    } else {
      body = await readFile(file);
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  } catch (e) {
    res.writeHead(e.code === 'ENOENT' || e.code === 'EISDIR' ? 404 : 500, { 'Content-Type': 'text/plain' });
    res.end('not found\n');
  }
});
server.listen(port, '127.0.0.1', () => {
  console.log(`Quadrop on http://127.0.0.1:${server.address().port}/ (serving ${root})`);
});
