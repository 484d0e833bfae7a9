// The page's behaviour: Generate hands the Players text and a seed to the engine
// (vandrel-engine.js) and shows what comes back; Copy puts the last draw on the
// clipboard. Every text reaches the page through textContent or a text box's value, so a
// name is never read as markup.
'use strict';

(() => {
    // The engine's outcomes (web/vandrel_web.cpp).
    const PAIRED = 0;

    const GENERATE_FIRST = 'Please generate the pairings first!';
    const NO_ENGINE = 'Vandrel cannot run in this browser: ';
    const BAD_SEED = 'The seed must be a whole number from 0 to 4294967295. Clear it for a random draw.';
    const COPIED = 'Copied the pairings to the clipboard.';
    const COPY_REFUSED =
        'The browser did not let Vandrel use the clipboard. Select the pairings and copy them yourself.';
    const MAX_SEED = 4294967295;

    const players = document.getElementById('players');
    const seedBox = document.getElementById('seed');
    const pairings = document.getElementById('pairings');
    const seedUsed = document.getElementById('seed-used');
    const message = document.getElementById('message');

    // A rejected promise, should the engine not start (no WebAssembly, say).
    const engine = (async () => createVandrelEngine())();
    const encoder = new TextEncoder();
    const decoder = new TextDecoder();

    // The last draw's pairing text as the engine gave it, lines ended by CR LF.
    let lastPairingText = null;

    function say(text) {
        message.textContent = text;
    }

    function freshSeed() {
        return crypto.getRandomValues(new Uint32Array(1))[0];
    }

    // The typed seed, a fresh one when the box is empty, or null when it holds no seed.
    function chosenSeed() {
        const typed = seedBox.value.trim();
        if (typed === '' && !seedBox.validity.badInput) {
            return freshSeed();
        }
        if (!/^[0-9]+$/.test(typed) || Number(typed) > MAX_SEED) {
            return null;
        }
        return Number(typed);
    }

    // Runs one draw in the engine; returns its outcome and text.
    function draw(module, text, seed) {
        const bytes = encoder.encode(text);
        const address = module._malloc(Math.max(bytes.length, 1));
        try {
            module.HEAPU8.set(bytes, address);
            const outcome = module._vandrel_generate(address, bytes.length, seed);
            const data = module._vandrel_result_data();
            const size = module._vandrel_result_size();
            return {outcome, text: decoder.decode(module.HEAPU8.subarray(data, data + size))};
        } finally {
            module._free(address);
        }
    }

    function withLf(text) {
        return text.replace(/\r\n/g, '\n');
    }

    async function generate() {
        const seed = chosenSeed();
        if (seed === null) {
            say(BAD_SEED);
            return;
        }
        let module;
        try {
            module = await engine;
        } catch (error) {
            say(NO_ENGINE + String(error && error.message ? error.message : error));
            return;
        }
        const result = draw(module, players.value, seed);
        if (result.outcome !== PAIRED) {
            say(withLf(result.text).trimEnd());
            return;
        }
        lastPairingText = result.text;
        pairings.value = withLf(result.text);
        seedUsed.textContent =
            `Seed: ${seed}. To repeat this draw, type ${seed} into Seed and press Generate pairings, ` +
            `or run vandrel-cli --seed ${seed} on the same list.`;
        say('');
    }

    function onWindows() {
        const platform = (navigator.userAgentData && navigator.userAgentData.platform) || navigator.platform;
        return /^win/i.test(platform);
    }

    async function copy() {
        if (lastPairingText === null) {
            say(GENERATE_FIRST);
            return;
        }
        const text = onWindows() ? lastPairingText : withLf(lastPairingText);
        try {
            await navigator.clipboard.writeText(text);
            say(COPIED);
        } catch {
            say(COPY_REFUSED);
        }
    }

    document.getElementById('generate').addEventListener('click', generate);
    document.getElementById('copy').addEventListener('click', copy);
})();
