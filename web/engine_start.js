// Starts the engine from vandrelEngineModule, the WebAssembly module gzipped and in
// base64, inflated by the browser rather than fetched: a page opened from disk may fetch
// nothing. Returns a promise of the engine, rejected should it not start (no WebAssembly,
// say).
function startVandrelEngine() {
    async function moduleBytes() {
        const packed = Uint8Array.from(atob(vandrelEngineModule), (c) => c.charCodeAt(0));
        const inflated = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
        return new Response(inflated).arrayBuffer();
    }
    return new Promise((resolve, reject) => {
        createVandrelEngine({
            instantiateWasm(imports, started) {
                moduleBytes()
                    .then((bytes) => WebAssembly.instantiate(bytes, imports))
                    .then((result) => started(result.instance, result.module), reject);
                return {};
            },
        }).then(resolve, reject);
    });
}
