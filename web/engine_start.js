// Starts the engine from vandrelEngineModule, the WebAssembly module gzipped and written in
// 85 digits (pack_engine.py), read back and inflated by the browser rather than fetched: a
// page opened from disk may fetch nothing. Returns a promise of the engine, rejected should
// it not start (no WebAssembly, say).
function startVandrelEngine() {
    // The digits are the characters from '#' to 'y' but the quote and the backslash; five
    // make four bytes, and a last group of n + 1 digits n bytes.
    function moduleBytes() {
        const digits = vandrelEngineModule;
        const bytes = new Uint8Array(digits.length - Math.ceil(digits.length / 5));
        const digit = (k) => {
            const code = k < digits.length ? digits.charCodeAt(k) : 121;
            return code - 35 - (code > 39) - (code > 92);
        };
        for (let k = 0, at = 0; k < digits.length; k += 5) {
            let value = 0;
            for (let d = 0; d < 5; ++d) {
                value = value * 85 + digit(k + d);
            }
            for (let shift = 24; shift >= 0 && at < bytes.length; shift -= 8) {
                bytes[at++] = value >>> shift & 255;
            }
        }
        return bytes;
    }
    async function inflated() {
        const stream = new Blob([moduleBytes()]).stream().pipeThrough(new DecompressionStream('gzip'));
        return new Response(stream).arrayBuffer();
    }
    return new Promise((resolve, reject) => {
        createVandrelEngine({
            instantiateWasm(imports, started) {
                inflated()
                    .then((bytes) => WebAssembly.instantiate(bytes, imports))
                    .then((result) => started(result.instance, result.module), reject);
                return {};
            },
        }).then(resolve, reject);
    });
}
