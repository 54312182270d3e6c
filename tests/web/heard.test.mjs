// What a screen reader is given, through Chromium's accessibility tree: the
// focus where the keyboard can go on (in the access code's field after a
// wrong code, back on the button that opened a dialog, at the chosen item of
// a page's choice), the byte count an active spin button with its value in
// bytes, a list's first choice as its value, a notice said once, one
// description per message, and fields that ask for the right on-screen
// keyboard with a focus ring that shows on a dark page.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import {
  closeWizard, field, kAddressLabels, kFixtures, kOrders, messageBox, openThroughPicker, openWizard, tab,
  takeMessage, tryAccessCode, useWizard,
} from './wizard.mjs';

useWizard();

const focusedId = (page) => page.evaluate(() => document.activeElement?.id ?? '');
// The focus lands a moment after a dialog closes (so that a screen reader
// hears it): wait for it.
const focusOn = (page, id) => page.waitForFunction((want) => document.activeElement?.id === want, id);

// The accessibility tree's node for the element with this id, as Chromium
// gives it to a screen reader: { role, name, value, properties }.
async function axNode(page, id) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: `#${id}` });
    const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
    const [node] = nodes;
    return {
      role: node.role?.value,
      name: node.name?.value,
      value: node.value?.value,
      properties: Object.fromEntries((node.properties ?? []).map((p) => [p.name, p.value.value])),
    };
  } finally {
    await cdp.detach();
  }
}

// WCAG's contrast ratio of two CSS colours rgb(r, g, b).
function contrast(a, b) {
  const luminance = (css) => {
    const [r, g, bl] = css.match(/[\d.]+/g).slice(0, 3).map(Number).map((c) => {
      const s = c / 255;
      return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

describe('dialogs', () => {
  test('a wrong access code is said in the dialog, the keyboard left in the field with the code selected', async () => {
    const page = await openWizard();
    assert.equal(await tryAccessCode(page, 'wrong1'), 'Password is not a valid password.');
    assert.equal(await messageBox(page).isVisible(), false); // no box over the dialog
    assert.equal(await focusedId(page), 'Password');
    assert.deepEqual(await page.evaluate(() => {
      const password = document.getElementById('Password');
      return [password.selectionStart, password.selectionEnd, password.value.length];
    }), [0, 6, 6]);
    const password = await axNode(page, 'Password');
    assert.equal(password.properties.invalid, 'true');
    assert.equal(password.properties.focused, true);
    // Said by the alert alone, not as the field's description too.
    assert.equal((await axNode(page, 'PasswordProblem')).role, 'alert');
    assert.equal(await page.getByLabel('Enter password:').getAttribute('aria-describedby'), null);

    // The same problem again is new text for the alert (a screen reader
    // passes over text equal to the last it was given).
    const before = await page.locator('#PasswordProblem').textContent();
    await page.keyboard.type('wrong2');
    await page.keyboard.press('Enter');
    await page.waitForFunction((was) => {
      const now = document.getElementById('PasswordProblem').textContent;
      return now !== '' && now !== was;
    }, before);
    assert.equal((await page.locator('#PasswordProblem').textContent()).trim(), 'Password is not a valid password.');

    // Escape: the dialog goes, with what it said; the focus is back on Settings.
    await page.keyboard.press('Escape');
    await focusOn(page, 'MenuItemSettings');
    assert.equal(await page.getByRole('dialog', { name: 'Device Selection Password' }).isVisible(), false);
    await page.getByRole('button', { name: 'Settings…' }).click();
    assert.equal(await page.locator('#PasswordProblem').textContent(), '');
    assert.equal(await page.getByLabel('Enter password:').getAttribute('aria-invalid'), null);
    await page.keyboard.press('Escape');
    await closeWizard(page);
  });

  test('a message is a dialog named by its title and described by its text once; the focus goes back after it', async () => {
    const page = await openWizard();
    await page.getByRole('button', { name: 'Settings…' }).click();
    await page.getByLabel('Enter password:').pressSequentially('mirzol');
    await page.getByLabel('Enter password:').press('Enter');
    const box = page.getByRole('dialog', { name: 'Information' });
    await box.waitFor();
    const node = await axNode(page, 'MessageBox');
    assert.equal(node.role, 'dialog'); // not an alert dialog, which a screen reader reads twice
    assert.equal(node.properties.modal, true);
    assert.equal(await box.getAttribute('aria-describedby'), 'MessageText');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'OK');
    assert.equal(await takeMessage(page), 'Password has been verified and changes have taken affect.');
    await focusOn(page, 'MenuItemSettings');
    await closeWizard(page);
  });

  test('a notice is said once: a dialog empties the live region, and the notice line stays', async () => {
    const page = await openWizard();
    await field(page, '* Mail Stop:').pressSequentially('Springfield');
    const notice = '"d" left out of Mail stop: it holds 10 characters at most.';
    await page.waitForFunction(() => document.getElementById('Announcer').textContent !== '');
    assert.equal((await page.locator('#Announcer').textContent()).trim(), notice);
    await page.getByRole('button', { name: 'Settings…' }).click();
    assert.equal(await page.locator('#Announcer').textContent(), '');
    await page.keyboard.press('Escape');
    await focusOn(page, 'MenuItemSettings');
    assert.equal(await page.locator('#Announcer').textContent(), '');
    assert.equal(await page.locator('#PageNotice').textContent(), notice);
    await closeWizard(page);
  });
});

describe('controls', () => {
  test('the byte count is an active spin button in bytes; its buttons keep the keyboard on it', async () => {
    const page = await openWizard();
    await openThroughPicker(page, join(kFixtures, 'raw_64k.0'));
    await tab(page, 'Serialization (4)').click();
    const count = await axNode(page, 'EditNum');
    assert.equal(count.role, 'spinbutton');
    assert.equal(count.name, 'Number of Bytes for Serialization');
    assert.equal(count.properties.disabled, undefined);
    // A read-only field Chromium gives a screen reader as unavailable.
    assert.equal(await page.locator('#EditNum').evaluate((input) => input.readOnly || input.disabled), false);
    const valueText = () => page.locator('#EditNum').getAttribute('aria-valuetext');
    const start = Number(await page.locator('#EditNum').inputValue());
    assert.equal(await valueText(), `${start} bytes`);

    await page.getByRole('button', { name: 'Fewer bytes for serialization' }).click();
    assert.equal(await focusedId(page), 'EditNum');
    assert.equal(await valueText(), `${start - 1} bytes`);
    await page.keyboard.press('ArrowUp');
    assert.equal(await valueText(), `${start} bytes`);
    // ...and said: the live region has it.
    await page.waitForFunction((want) => document.getElementById('Announcer').textContent.trim() === want,
      `${start} bytes`);
    // Typing and deleting change nothing: the count is stepped.
    await page.keyboard.type('9');
    await page.keyboard.press('Backspace');
    assert.equal(await page.locator('#EditNum').inputValue(), String(start));
    await closeWizard(page);
  });

  test('a list\'s first choice, made with the keyboard, is its value; nothing chosen is no item', async () => {
    const page = await openWizard();
    const order = kOrders[0];
    for (const [key, label] of Object.entries(kAddressLabels)) {
      if (order.address[key]) await field(page, label).fill(order.address[key]);
    }
    await page.getByRole('group', { name: 'Phone:' }).getByLabel('Area Code:').fill(order.phone[0]);
    await page.getByRole('group', { name: 'Phone:' }).getByLabel('Number:').fill(order.phone[1]);
    await page.getByRole('button', { name: 'Next' }).click();
    await focusOn(page, 'ComboBoxDeviceSelect');
    const list = page.locator('#ComboBoxDeviceSelect');
    assert.equal((await axNode(page, 'ComboBoxDeviceSelect')).value ?? '', '');
    // Nothing chosen shows as an empty item that the list never offers.
    assert.deepEqual(await list.evaluate((select) => {
      const shown = select.options[select.selectedIndex];
      return [shown.text, shown.hidden, shown.disabled];
    }), ['', true, true]);
    await page.keyboard.press('ArrowDown');
    assert.equal((await axNode(page, 'ComboBoxDeviceSelect')).value, '1024-bits Kelmark (KM-1A/KM-1B)');
    await page.keyboard.press('ArrowUp'); // nothing chosen is not chosen again
    assert.equal((await axNode(page, 'ComboBoxDeviceSelect')).value, '1024-bits Kelmark (KM-1A/KM-1B)');
    await page.keyboard.press('ArrowDown');
    assert.equal(await list.evaluate((select) => select.value), '16K-bits Kelmark (KM-16A/KM-16B)');
    await closeWizard(page);
  });

  test('after Open the keyboard starts at the first input; a page whose choice is made starts at the chosen item', async () => {
    const page = await openWizard();
    await openThroughPicker(page, join(kFixtures, 'raw_64k.0'));
    await focusOn(page, 'EditCompanyName');
    await page.getByRole('button', { name: 'Next' }).click();
    await page.getByRole('button', { name: 'Next' }).click();
    await page.waitForFunction(() => document.activeElement?.type === 'radio');
    const radio = await page.evaluate(() => [document.activeElement.checked, document.activeElement.labels[0].textContent]);
    assert.deepEqual(radio, [true, 'Up to 121 bytes (no file name)']);
    await closeWizard(page);
  });

  test('fields ask for the on-screen keyboard of what they take', async () => {
    const page = await openWizard();
    const attributes = (id) => page.locator(`#${id}`).evaluate((input) => [input.inputMode, input.autocomplete,
      input.getAttribute('autocapitalize')]);
    assert.deepEqual(await attributes('EditPAreaCode'), ['tel', 'tel-area-code', null]);
    assert.deepEqual(await attributes('EditPNumber'), ['tel', 'tel-local', null]);
    assert.deepEqual(await attributes('EditFAreaCode'), ['tel', 'fax tel-area-code', null]);
    assert.deepEqual(await attributes('EditFNumber'), ['tel', 'fax tel-local', null]);
    assert.deepEqual(await attributes('EditFile2Ext'), ['numeric', '', null]);
    assert.deepEqual(await attributes('MemoHText1'), ['text', '', 'characters']);
    // The start number's follow the counting style.
    await openThroughPicker(page, join(kFixtures, 'raw_64k.0')); // decimal (ASCII)
    await tab(page, 'Serialization (4)').click();
    assert.deepEqual(await attributes('EditSerialStartNum'), ['numeric', '', null]);
    await field(page, 'Counting Style:').selectOption({ label: 'Hexadecimal' });
    assert.deepEqual(await attributes('EditSerialStartNum'), ['text', '', 'characters']);
    await closeWizard(page);
  });

  test('the focus ring stands out 3:1 from the page and from a field, light and dark', async () => {
    for (const colorScheme of ['light', 'dark']) {
      const page = await openWizard();
      await page.emulateMedia({ colorScheme });
      await field(page, 'Contact:').focus();
      await page.keyboard.press('Shift+Tab'); // from the keyboard: the ring shows
      const colours = await page.evaluate(() => {
        const style = getComputedStyle(document.activeElement);
        return {
          ring: style.outlineColor,
          width: style.outlineWidth,
          field: style.backgroundColor,
          page: getComputedStyle(document.body).backgroundColor,
        };
      });
      assert.notEqual(colours.width, '0px', colorScheme);
      assert.ok(contrast(colours.ring, colours.page) >= 3, `${colorScheme} page ${JSON.stringify(colours)}`);
      assert.ok(contrast(colours.ring, colours.field) >= 3, `${colorScheme} field ${JSON.stringify(colours)}`);
      await closeWizard(page);
    }
  });
});
