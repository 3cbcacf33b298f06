// Runs the Khronos glTF validator over the model files named on the command
// line: prints one line a file (errors, warnings) and every error, and exits
// 1 when any file has an error or could not be read as glTF at all.
//
//   node tools/gltf_validator/check.js FILE...   (tools/check_models.sh sets NODE_PATH)
"use strict";
const fs = require("fs");
const path = require("path");
const validator = require("gltf-validator");

async function check(file) {
    const bytes = new Uint8Array(fs.readFileSync(file));
    const dir = path.dirname(file);
    const report = await validator.validateBytes(bytes, {
        uri: path.basename(file),
        maxIssues: 50,
        // Buffers and images beside a .gltf, never outside its folder.
        externalResourceFunction: (uri) => {
            const target = path.resolve(dir, decodeURIComponent(uri));
            if (!target.startsWith(path.resolve(dir) + path.sep))
                return Promise.reject(new Error(`${uri} leaves the model's folder`));
            return fs.promises.readFile(target).then((b) => new Uint8Array(b));
        },
    });
    const { numErrors, numWarnings, messages } = report.issues;
    console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings`);
    for (const m of messages) if (m.severity === 0) console.log(`  ${m.code} at ${m.pointer || "-"}: ${m.message}`);
    return numErrors === 0;
}

(async () => {
    let ok = true;
    for (const file of process.argv.slice(2)) {
        try {
            if (!(await check(file))) ok = false;
        } catch (e) {
            console.log(`${file}: not glTF (${e.message || e})`);
            ok = false;
        }
    }
    process.exit(ok ? 0 : 1);
})();
