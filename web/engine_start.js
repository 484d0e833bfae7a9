// Starts the engine from vandrelEngineModule, the WebAssembly module gzipped and written in
// 93 digits (pack_engine.py), read back and inflated by the browser rather than fetched: a
// page opened from disk may fetch nothing. Returns a promise of the engine, rejected should
// it not start (no WebAssembly, say).
function startVandrelEngine() {
    // The digits are the printable ASCII characters but the quote and the backslash; every
    // 16 make 13 bytes, of which the first vandrelEngineBytes are the gzip.
    function moduleBytes() {
        const digits = vandrelEngineModule;
        const bytes = new Uint8Array(digits.length / 16 * 13);
        for (let k = 0, at = 0; k < digits.length; k += 16, at += 13) {
            let value = 0n;
            for (let d = k; d < k + 16; ++d) {
                const code = digits.charCodeAt(d);
                value = value * 93n + BigInt(code - 32 - (code > 39) - (code > 92));
            }
            for (let b = at + 12; b >= at; --b, value >>= 8n) {
                bytes[b] = Number(value & 255n);
            }
        }
        return bytes.subarray(0, vandrelEngineBytes);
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
