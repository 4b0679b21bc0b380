#!/usr/bin/env node
// Turns the guitar and ukulele fingerings of @tombatossals/chords-db into the
// program's chord databases and tunings.
//
//   node convert.js <path to @tombatossals/chords-db> <output data folder>
//
// Every written line obeys what the chord library itself demands of a line it
// writes: at least one fretted string, fretted strings within a four-fret
// stretch, HighFret = the largest fret. One line per name is preferred
// (flag 1, variation 1); further positions follow as variations 2, 3, ...
'use strict';

const fs = require('fs');
const path = require('path');

const [pkgDir, outDir] = process.argv.slice(2);
if (!pkgDir || !outDir) {
  console.error('usage: node convert.js <chords-db package folder> <data folder>');
  process.exit(2);
}

// Both spellings of every black key, so a song transposed with sharps, flats
// or the mixed row still finds its diagrams.
const ENHARMONIC = {
  'C#': ['C#', 'Db'], 'Db': ['C#', 'Db'],
  'D#': ['D#', 'Eb'], 'Eb': ['D#', 'Eb'],
  'F#': ['F#', 'Gb'], 'Gb': ['F#', 'Gb'],
  'G#': ['G#', 'Ab'], 'Ab': ['G#', 'Ab'],
  'A#': ['A#', 'Bb'], 'Bb': ['A#', 'Bb'],
};
const spellings = (note) => ENHARMONIC[note] || [note];

// A suffix that starts with a flat would read as part of the root ("G" +
// "b13#9" looks like "Gb13#9"), so those name the seventh they imply.
const SUFFIX_NAMES = { major: '', minor: 'm', 'b13#9': '7#9b13', b13b9: '7b9b13' };

function suffixText(suffix) {
  if (suffix in SUFFIX_NAMES) return SUFFIX_NAMES[suffix];
  if (/^[b#]/.test(suffix)) throw new Error(`suffix ${suffix} would change the root`);
  return suffix;
}

// All names a package chord goes by: root spellings times bass spellings.
function namesOf(key, suffix) {
  const text = suffixText(suffix);
  const slash = text.lastIndexOf('/');
  const roots = spellings(key);
  if (slash < 0) return roots.map((r) => r + text);
  const quality = text.slice(0, slash);
  const basses = spellings(text.slice(slash + 1));
  const names = [];
  for (const r of roots) for (const b of basses) names.push(r + quality + '/' + b);
  return names;
}

// The values of a position in absolute frets, or null when the library
// would refuse to write it.
function lineValues(position, strings) {
  if (position.frets.length !== strings) return null;
  const values = position.frets.map((f) => {
    if (f < 0) return 'X';
    if (f === 0) return '0';
    return String(f + position.baseFret - 1);
  });
  const fretted = values.filter((v) => v !== 'X' && v !== '0').map(Number);
  if (fretted.length === 0) return null;
  const low = Math.min(...fretted);
  const high = Math.max(...fretted);
  if (high - low >= 4) return null;
  return { high, values: values.join(',') };
}

function buildLines(db, strings) {
  const byName = new Map();
  for (const key of Object.keys(db.chords)) {
    for (const chord of db.chords[key]) {
      for (const name of namesOf(chord.key, chord.suffix)) {
        if (/[:<>,]/.test(name)) throw new Error(`unusable chord name ${name}`);
        if (!byName.has(name)) byName.set(name, []);
        const list = byName.get(name);
        for (const position of chord.positions) {
          const v = lineValues(position, strings);
          if (v && !list.some((o) => o.values === v.values)) list.push(v);
        }
      }
    }
  }
  const names = [...byName.keys()].filter((n) => byName.get(n).length > 0);
  // Ordinal order by character code, as the library sorts on load.
  names.sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  const lines = [];
  for (const name of names) {
    byName.get(name).forEach((v, i) => {
      const preferred = i === 0 ? '1' : '0';
      lines.push(`${v.high}:${v.values}<${name}>${preferred}${i + 1}`);
    });
  }
  return lines;
}

function writeLines(file, lines) {
  for (const l of lines) {
    if (/[^\x20-\x7e]/.test(l)) throw new Error(`not plain ASCII: ${l}`);
  }
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, Buffer.from(lines.map((l) => l + '\r\n').join(''), 'latin1'));
}

function convert(instrument, strings, folder, base, tuning) {
  const db = JSON.parse(fs.readFileSync(path.join(pkgDir, 'lib', `${instrument}.json`), 'utf8'));
  if (db.main.strings !== strings) throw new Error(`${instrument}: expected ${strings} strings`);
  const lines = buildLines(db, strings);
  writeLines(path.join(outDir, folder, `${base}.dat`), lines);
  writeLines(path.join(outDir, folder, `${base}.note`), [tuning]);
  console.log(`${folder}/${base}.dat: ${lines.length} lines`);
}

convert('guitar', 6, '6str', 'Chord', 'E3,A3,D4,G4,B4,E5');
convert('ukulele', 4, '4str', 'Ukulele', 'G4,C4,E4,A4');

const licence = fs.readFileSync(path.join(pkgDir, 'LICENSE'), 'utf8');
const version = JSON.parse(fs.readFileSync(path.join(pkgDir, 'package.json'), 'utf8')).version;
const notice =
  `The chord fingerings in Chord.dat and in ../4str/Ukulele.dat are converted from\n` +
  `the npm package @tombatossals/chords-db ${version}, used under its licence:\n\n` + licence;
fs.writeFileSync(path.join(outDir, '6str', 'LICENSE-chords-db'), notice);
fs.writeFileSync(path.join(outDir, '4str', 'LICENSE-chords-db'), notice);
