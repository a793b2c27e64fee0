// Validates .glb files with the Khronos glTF validator, resolving the external textures
// relative to each model. Prints one line per file; exits 1 if any file has an error.
//   node tools/validator/validate.mjs content/models/*.glb
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const validator = require("gltf-validator");

let failed = 0;
let totals = { errors: 0, warnings: 0, infos: 0, hints: 0 };
for (const file of process.argv.slice(2)) {
  const dir = path.dirname(file);
  const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
    uri: path.basename(file),
    maxIssues: 100,
    externalResourceFunction: (uri) =>
      new Promise((resolve, reject) => {
        fs.readFile(path.resolve(dir, decodeURIComponent(uri)), (err, data) =>
          err ? reject(err.toString()) : resolve(new Uint8Array(data)));
      }),
  });
  const i = report.issues;
  totals.errors += i.numErrors;
  totals.warnings += i.numWarnings;
  totals.infos += i.numInfos;
  totals.hints += i.numHints;
  const tris = report.info && report.info.totalTriangleCount;
  console.log(`${path.basename(file)}: ${i.numErrors} errors, ${i.numWarnings} warnings, ${i.numInfos} infos, ` +
    `${i.numHints} hints; ${tris} triangles`);
  for (const m of i.messages) {
    if (m.severity <= 1) console.log(`  ${m.severity === 0 ? "error" : "warning"} ${m.code} ${m.pointer || ""}: ${m.message}`);
  }
  if (i.numErrors > 0) failed++;
}
console.log(`validator: ${totals.errors} errors, ${totals.warnings} warnings, ${totals.infos} infos, ` +
  `${totals.hints} hints in ${process.argv.length - 2} files`);
process.exit(failed ? 1 : 0);
