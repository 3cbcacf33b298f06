// Runs the Khronos glTF validator over model files and prints one line each:
//   node tools/art/validate.js FILE...      (NODE_PATH must reach gltf-validator)
// Exits 1 when any file has an error (warnings and hints are listed, not fatal).
const fs = require("fs");
const path = require("path");
const validator = require("gltf-validator");

async function check(file) {
    const bytes = new Uint8Array(fs.readFileSync(file));
    const report = await validator.validateBytes(bytes, {
        uri: path.basename(file),
        externalResourceFunction: (uri) =>
            new Promise((resolve, reject) => {
                const p = path.resolve(path.dirname(file), decodeURIComponent(uri));
                fs.readFile(p, (err, data) => (err ? reject(err.toString()) : resolve(new Uint8Array(data))));
            }),
    });
    const i = report.issues;
    const worst = i.messages.filter((m) => m.severity <= 1).slice(0, 5)
        .map((m) => `    ${m.severity === 0 ? "error" : "warning"} ${m.code} ${m.pointer || ""}: ${m.message}`);
    console.log(`${file}: ${i.numErrors} errors, ${i.numWarnings} warnings, ${i.numInfos} infos, ${i.numHints} hints`);
    worst.forEach((l) => console.log(l));
    return i.numErrors;
}

(async () => {
    let errors = 0;
    for (const f of process.argv.slice(2)) {
        try {
            errors += await check(f);
        } catch (e) {
            console.log(`${f}: not glTF: ${e}`);
            errors += 1;
        }
    }
    process.exit(errors ? 1 : 0);
})();
