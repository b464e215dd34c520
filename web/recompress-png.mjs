// Deflates the image data of PNG files again at the strongest zlib level, in place: the
// same filtered rows, so the same pixels, in fewer bytes to download. Every other chunk is
// kept as it is. Usage: node web/recompress-png.mjs FILE...
import fs from 'node:fs';
import zlib from 'node:zlib';

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; ++k) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

function recompress(file) {
  const data = fs.readFileSync(file);
  if (data.length < 8 || !data.subarray(0, 8).equals(SIGNATURE)) throw new Error(`${file}: not a PNG file`);
  const before = [], after = [], idat = [];
  let pos = 8, seenData = false;
  while (pos + 12 <= data.length) {
    const length = data.readUInt32BE(pos);
    const type = data.toString('latin1', pos + 4, pos + 8);
    const whole = data.subarray(pos, pos + 12 + length);
    if (whole.length !== 12 + length) throw new Error(`${file}: cut short`);
    if (type === 'IDAT') {
      idat.push(data.subarray(pos + 8, pos + 8 + length));
      seenData = true;
    } else (seenData ? after : before).push(whole);
    pos += 12 + length;
  }
  if (!idat.length) throw new Error(`${file}: no image data`);
  const rows = zlib.inflateSync(Buffer.concat(idat));
  const packed = zlib.deflateSync(rows, { level: 9, memLevel: 9 });
  const oldSize = idat.reduce((n, b) => n + b.length, 0);
  if (packed.length >= oldSize) return [data.length, data.length];
  const out = Buffer.concat([SIGNATURE, ...before, chunk('IDAT', packed), ...after]);
  fs.writeFileSync(file + '.tmp', out);
  fs.renameSync(file + '.tmp', file);
  return [data.length, out.length];
}

let failed = false;
for (const file of process.argv.slice(2)) {
  try {
    recompress(file);
  } catch (e) {
    console.error(`recompress-png: ${e.message}`);
    failed = true;
  }
}
process.exit(failed ? 1 : 0);
