// Takes the README's picture of the page: examples/players.txt drawn with seed 0.
// Usage: node tests/web/screenshot.mjs OUTPUT.png (make web-screenshot).
import {readFileSync} from 'node:fs';
import {resolve} from 'node:path';

import {chromium} from '@playwright/test';

import {controls, generate, launchOptions, pageUrl, root} from './vandrel.mjs';

const output = process.argv[2];
if (!output) {
    console.error('usage: node tests/web/screenshot.mjs OUTPUT.png');
    process.exit(2);
}

const browser = await chromium.launch(launchOptions);
try {
    const page = await browser.newPage({viewport: {width: 960, height: 640}, colorScheme: 'light'});
    await page.goto(pageUrl);
    const ui = controls(page);
    await generate(ui, readFileSync(`${root}/examples/players.txt`, 'utf8'), 0);
    await ui.seedUsed.waitFor();
    await page.waitForFunction(() => document.getElementById('seed-used').textContent.startsWith('Seed: 0.'));
    await page.screenshot({path: resolve(output), fullPage: true});
} finally {
    await browser.close();
}
console.log(output);
