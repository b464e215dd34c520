// Splits a sound bank (sounds.pack: "NSND", u32 version, u32 count, then the sounds; see
// src/runtime/SoundBank.h) into banks of whole sounds of at most LIMIT bytes each (a sound
// larger than that gets a bank of its own), so that no file of the download is large. The
// game takes in every bank it is given. Prints the names written, one a line.
// Usage: node web/split-sounds.mjs BANK LIMIT_BYTES   (writes BANK's folder/sounds-N.pack)
import fs from 'node:fs';
import path from 'node:path';

const [file, limitArg] = process.argv.slice(2);
const limit = Number(limitArg);
const bank = fs.readFileSync(file);
if (bank.length < 12 || bank.toString('latin1', 0, 4) !== 'NSND' || bank.readUInt32LE(4) !== 1) {
  console.error(`split-sounds: ${file} is not a sound bank of version 1`);
  process.exit(1);
}
const count = bank.readUInt32LE(8);
const entries = [];
let pos = 12;
for (let i = 0; i < count; ++i) {
  const start = pos;
  if (pos + 4 > bank.length) break;
  const nameLength = bank.readUInt32LE(pos);
  pos += 4 + nameLength + 4 + 2 + 2;
  if (pos + 4 > bank.length) break;
  const dataLength = bank.readUInt32LE(pos);
  pos += 4 + dataLength;
  if (pos > bank.length) break;
  entries.push(bank.subarray(start, pos));
}
if (entries.length !== count || pos !== bank.length) {
  console.error(`split-sounds: ${file} is damaged`);
  process.exit(1);
}
const groups = [[]];
let size = 12;
for (const e of entries) {
  if (groups.at(-1).length && size + e.length > limit) {
    groups.push([]);
    size = 12;
  }
  groups.at(-1).push(e);
  size += e.length;
}
groups.forEach((g, i) => {
  const head = Buffer.alloc(12);
  head.write('NSND', 0, 'latin1');
  head.writeUInt32LE(1, 4);
  head.writeUInt32LE(g.length, 8);
  const name = `sounds-${i}.pack`;
  fs.writeFileSync(path.join(path.dirname(file), name), Buffer.concat([head, ...g]));
  console.log(name);
});
