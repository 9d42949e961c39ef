// Writes the benchmark's meshes with openNURBS (rhino3dm) as a version-4 3DM
// file and prints the time of the write alone, in milliseconds.
//
// Usage: node write3dm_bench.mjs ORACLE_DIR OUT.3dm MESHES TRIANGLES_PER_MESH
//
// The meshes are built exactly as bench_meshtoskp builds them (see there).
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';

const [oracleDir, outPath, meshArg, triArg] = process.argv.slice(2);
if (!oracleDir || !outPath || !meshArg || !triArg) {
  console.error('usage: node write3dm_bench.mjs ORACLE_DIR OUT.3dm MESHES TRIANGLES_PER_MESH');
  process.exit(2);
}
const require = createRequire(path.join(path.resolve(oracleDir), 'package.json'));
const rhino3dm = (await import(pathToFileURL(require.resolve('rhino3dm')).href)).default;
const rh = await rhino3dm();

const meshCount = Number(meshArg);
const triangles = Number(triArg);
const columns = 20;
const rows = Math.ceil(triangles / (2 * columns));

const model = new rh.File3dm();
model.layers().addLayer('Default', { r: 0, g: 0, b: 0, a: 255 });
for (let m = 0; m < meshCount; m++) {
  const mesh = new rh.Mesh();
  const vertices = mesh.vertices();
  for (let r = 0; r <= rows; r++) {
    for (let c = 0; c <= columns; c++) {
      vertices.add(m * 30 + c, r, 0.1 * ((c * 7 + r * 3 + m) % 5));
    }
  }
  const faces = mesh.faces();
  let made = 0;
  for (let r = 0; r < rows && made < triangles; r++) {
    for (let c = 0; c < columns && made < triangles; c++) {
      const a = r * (columns + 1) + c;
      faces.addTriFace(a, a + 1, a + columns + 2);
      if (++made < triangles) {
        faces.addTriFace(a, a + columns + 2, a + columns + 1);
        ++made;
      }
    }
  }
  const attrs = new rh.ObjectAttributes();
  attrs.layerIndex = 0;
  attrs.colorSource = rh.ObjectColorSource.ColorFromObject;
  attrs.objectColor = { r: m % 256, g: (m * 7) % 256, b: (m * 13) % 256, a: 255 };
  model.objects().add(mesh, attrs);
}

const options = new rh.File3dmWriteOptions();
options.version = 4;
const start = process.hrtime.bigint();
const bytes = model.toByteArrayOptions(options);
fs.writeFileSync(outPath, bytes);
const ms = Number(process.hrtime.bigint() - start) / 1e6;
console.log(ms.toFixed(1));
