// Questions asked in the page, and the files and clipboard the page hands its texts to.
import {byId} from './dom.js';

const dialog = byId('confirm');

// Asks in the page; resolves to whether the organiser agreed. Cancel has the focus, so that
// Enter pressed twice clears or replaces nothing.
export function confirmInPage(question, yes) {
    byId('confirm-text').textContent = question;
    byId('confirm-yes').textContent = yes;
    dialog.returnValue = '';
    dialog.showModal();
    byId('confirm-no').focus();
    return new Promise((resolve) => {
        dialog.addEventListener('close', () => resolve(dialog.returnValue === 'yes'), {once: true});
    });
}
byId('confirm-yes').addEventListener('click', () => dialog.close('yes'));
byId('confirm-no').addEventListener('click', () => dialog.close('no'));

function onWindows() {
    const platform = (navigator.userAgentData && navigator.userAgentData.platform) || navigator.platform;
    return /^win/i.test(platform);
}

// The text with the line ends of the organiser's system.
export function platformText(text) {
    return onWindows() ? text.replace(/\n/g, '\r\n') : text;
}

// Hands the browser a file to download.
export function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60_000);
}
