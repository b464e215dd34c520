// Merges runs of the drawing benchmark (native and WebAssembly, in turns) into one summary:
// each figure is the median over the runs of its kind; WebAssembly against native is the
// ratio of whole-frame times on the compositor scenes (the sprite scenes and the busy one).
// A scene run by both programs side by side (pair-KIND-SCENE-ROUND.json) gives its ratio as
// the median over the rounds of each round's ratio; other scenes, the ratio of the medians
// of the whole runs.
// Usage: node summary.mjs OUT.json native-1.json wasm-1.json [native-2.json wasm-2.json ...]
//        [pair-native-plain-1.json pair-wasm-plain-1.json ...]
import fs from 'node:fs';

const [outFile, ...files] = process.argv.slice(2);
const pairOf = f => /pair-(native|wasm)-([a-z]+)-(\w+)\.json$/.exec(f);
const runs = files.filter(f => !pairOf(f))
  .map(f => ({ wasm: /wasm-[^/]*$/.test(f), data: JSON.parse(fs.readFileSync(f, 'utf8')) }));
const pairs = {};  // scene -> round -> { native, wasm } whole-frame microseconds
for (const f of files.filter(pairOf)) {
  const [, kind, scene, round] = pairOf(f);
  const data = JSON.parse(fs.readFileSync(f, 'utf8'));
  const s = [...data.sprites, ...data.screens].find(x => x.name === scene);
  if (!s) continue;
  ((pairs[scene] ??= {})[round] ??= {})[kind] = s.whole_frame_us;
}
const median = list => {
  const s = list.filter(v => v !== undefined).sort((a, b) => a - b);
  if (!s.length) return undefined;
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const field = (wasm, group, name, key) =>
  median(runs.filter(r => r.wasm === wasm).map(r => (r.data[group].find(s => s.name === name) || {})[key]));

const first = runs.find(r => !r.wasm).data;
const scenes = [];
for (const group of ['sprites', 'screens'])
  for (const { name } of first[group]) {
    const s = { name, whole_frame_memcpy: field(false, group, name, 'whole_frame_memcpy'),
                small_change_memcpy: field(false, group, name, 'small_change_memcpy') };
    if (group === 'screens') {
      s.tick_memcpy = field(false, group, name, 'tick_memcpy');
      s.logic_us = field(false, group, name, 'logic_us');
    }
    const rounds = Object.values(pairs[name] || {}).filter(r => r.native > 0 && r.wasm > 0);
    s.wasm_over_native = rounds.length ? median(rounds.map(r => r.wasm / r.native))
                                       : field(true, group, name, 'whole_frame_us') / field(false, group, name, 'whole_frame_us');
    scenes.push(s);
  }
const sprites = first.sprites.filter(s => s.ours_over_pixman !== undefined)
  .map(({ name }) => ({ name, ours_over_pixman: field(false, 'sprites', name, 'ours_over_pixman') }));
const compositorScenes = scenes.filter(s => first.sprites.some(p => p.name === s.name));
const wasmOverNative = median(compositorScenes.map(s => s.wasm_over_native));
const summary = { scenes, sprites, wasm_over_native: wasmOverNative };
fs.writeFileSync(outFile, JSON.stringify(summary, null, 2) + '\n');

const f = (v, d = 2) => (v === undefined || Number.isNaN(v) ? '-' : v.toFixed(d));
console.log('scene         whole  small   tick  logic us  wasm/native  ours/pixman');
for (const s of scenes) {
  const p = sprites.find(q => q.name === s.name);
  console.log(`${s.name.padEnd(12)} ${f(s.whole_frame_memcpy).padStart(6)} ${f(s.small_change_memcpy).padStart(6)} ` +
              `${f(s.tick_memcpy).padStart(6)} ${f(s.logic_us, 1).padStart(9)} ${f(s.wasm_over_native).padStart(12)} ` +
              `${(p ? f(p.ours_over_pixman) : '-').padStart(12)}`);
}
console.log('whole, small, tick: multiples of one memcpy of the frame (native); ' +
            `wasm/native: whole-frame time; on the compositor scenes (median) ${f(wasmOverNative)}`);
console.log(`summary: ${outFile}`);
