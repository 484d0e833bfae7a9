// How long the web page takes to pair 100,000 names pasted into Players, in Debian's
// Chromium, set against vandrel-cli on the same names in the same run (the yardstick:
// this machine's speed drifts from run to run). Usage: node bench/web/paste_100k.mjs
// (make bench-web; needs the native and web builds). VANDREL_BENCH_RUNS: runs (9). The
// load average is printed with the figures: other work on the machine moves them.
import {spawnSync} from 'node:child_process';
import {loadavg} from 'node:os';
import {existsSync, readdirSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {dirname, resolve} from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const tests = `${root}/tests/web`;
const {chromium} = createRequire(`${tests}/package.json`)('@playwright/test');
const {controls, launchOptions, pageDir, pageUrl, cliPath} = await import(pathToFileURL(`${tests}/vandrel.mjs`).href);

const COUNT = 100_000;
const runs = Number(process.env.VANDREL_BENCH_RUNS || 9);
const build = `${root}/build/native`;
const namesFile = `${build}/bench-names-${COUNT}.txt`;
if (!existsSync(namesFile)) {
    const made = spawnSync(`${build}/bin/vandrel-make-names`, [String(COUNT)], {maxBuffer: 1 << 28});
    if (made.status !== 0) {
        throw new Error('vandrel-make-names failed: build the native preset first');
    }
    writeFileSync(namesFile, made.stdout);
}
const names = readFileSync(namesFile, 'utf8');

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

function cliMilliseconds() {
    const start = process.hrtime.bigint();
    const run = spawnSync(cliPath, ['--seed', '1', namesFile], {stdio: ['ignore', 'ignore', 'ignore']});
    const elapsed = Number(process.hrtime.bigint() - start) / 1e6;
    if (run.status !== 0) {
        throw new Error(`vandrel-cli failed on ${namesFile}`);
    }
    return elapsed;
}

// Presses Generate in the page and waits until the new seed line is there and the next
// frame has been drawn. The round before is undone first, outside the time, so that
// Generate draws round 1 without asking to start over.
function generateMilliseconds(page) {
    return page.evaluate(async () => {
        document.getElementById('undo').click();
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
        return new Promise((resolve) => {
            const seedUsed = document.getElementById('seed-used');
            const start = performance.now();
            const observer = new MutationObserver(() => {
                observer.disconnect();
                requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
            });
            observer.observe(seedUsed, {childList: true, characterData: true, subtree: true});
            document.getElementById('generate').click();
        });
    });
}

// The engine alone, in a second instance of it: intake, draw and pairing text in
// WebAssembly, without the page's text boxes.
function engineMilliseconds(page) {
    return page.evaluate(async (seed) => {
        window.benchEngine ??= await startVandrelEngine();
        const engine = window.benchEngine;
        const bytes = new TextEncoder().encode(document.getElementById('players').value);
        const address = engine._malloc(bytes.length);
        engine.HEAPU8.set(bytes, address);
        const start = performance.now();
        const outcome = engine._vandrel_generate(address, bytes.length, 0, 0, seed, 0);
        const elapsed = performance.now() - start;
        engine._free(address);
        if (outcome !== 0) {
            throw new Error(`the engine refused the names (${outcome})`);
        }
        return elapsed;
    }, 1);
}

const load = () => loadavg().map((l) => l.toFixed(2)).join(' ');
const loadAtStart = load();
const browser = await chromium.launch(launchOptions);
try {
    const context = await browser.newContext();
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const page = await context.newPage();
    await page.goto(pageUrl);
    const ui = controls(page);
    const version = browser.version();

    const paste = [];
    for (let i = 0; i < 3; ++i) {
        await ui.players.fill('');
        await page.evaluate((text) => navigator.clipboard.writeText(text), names);
        await ui.players.focus();
        const start = process.hrtime.bigint();
        await page.keyboard.press('ControlOrMeta+V');
        await page.waitForFunction((length) => document.getElementById('players').value.length === length,
                                   names.length, {polling: 'raf'});
        paste.push(Number(process.hrtime.bigint() - start) / 1e6);
    }

    const cli = [];
    const generate = [];
    const engine = [];
    cliMilliseconds();
    await generateMilliseconds(page);
    for (let i = 0; i < runs; ++i) {
        cli.push(cliMilliseconds());
        generate.push(await generateMilliseconds(page));
        engine.push(await engineMilliseconds(page));
    }
    const lines = (await ui.pairings.inputValue()).split('\n').length - 1;

    const ms = (value) => `${value.toFixed(1)} ms`;
    console.log(`load average ${loadAtStart} at the start, ${load()} at the end`);
    console.log(`${COUNT.toLocaleString('en')} names (${Buffer.byteLength(names)} bytes, ${lines} pairing lines), ` +
                `Chromium ${version} headless, median of ${runs} runs interleaved:`);
    console.log(`  page: Generate pressed to pairings shown       ${ms(median(generate))}` +
                ` (fastest ${ms(Math.min(...generate))})`);
    console.log(`  page: engine call alone (WebAssembly)           ${ms(median(engine))}`);
    console.log(`  vandrel-cli --seed 1 FILE, whole process        ${ms(median(cli))}`);
    console.log(`  Generate / vandrel-cli                          ${(median(generate) / median(cli)).toFixed(1)}x`);
    const files = readdirSync(pageDir).map((name) => [name, statSync(`${pageDir}/${name}`).size]);
    console.log(`  the whole page, uncompressed: ${files.reduce((sum, [, size]) => sum + size, 0).toLocaleString('en')} bytes ` +
                `(${files.map(([name, size]) => `${name} ${size.toLocaleString('en')}`).join(', ')})`);
    console.log(`  paste into Players (Ctrl+V to text in the box), median of 3: ${ms(median(paste))}`);
} finally {
    await browser.close();
}
