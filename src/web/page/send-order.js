// Send to the maker: where the page is served by the maker's order desk
// (GET /api/desk answers where orders go), the file Save downloads is also
// posted to the desk, and the desk's receipt is shown on the Save page. The
// desk reads and checks the file; this module only carries its bytes and
// says what the desk answered.
//
// Each saved file carries a key of its own (Idempotency-Key): the desk takes
// one order per key, so sending the same saved file again, after a failure or
// a lost answer, never makes a second order.
import { MessageKinds } from './form-contract.js';

const $ = (id) => document.getElementById(id);
const kDeskAddress = '/api/desk';
const kProjectType = 'application/x-kelmark-project';
// A desk's text in a message is cut here: it is said whole in a dialog.
const kMostReasonLength = 300;
// No connection: the browser knows itself offline; or the desk could not be
// reached or did not answer, when it may have the order all the same (sent
// again, it is not taken twice).
const kOffline = "Could not reach the maker's order desk; your order is kept in this page, nothing was sent."
  + '  Please send it again once you are online.';
const kNoAnswer = "Could not reach the maker's order desk, or it did not answer; your order is kept in this"
  + ' page.  Please send it again: the desk never takes the same order twice, so an order it did receive'
  + ' is not made again.';

// The desk's orders address (same origin only), or null where the page is
// served without a desk (a plain web server answers 404) or the desk cannot
// be reached.
export async function findOrderDesk() {
  try {
    const response = await fetch(kDeskAddress, {
      cache: 'no-store', credentials: 'same-origin', redirect: 'error', headers: { Accept: 'application/json' },
    });
    if (response.status !== 200) return null;
    const answer = await response.json();
    if (typeof answer?.orders !== 'string') return null;
    const orders = new URL(answer.orders, response.url);
    return orders.origin === window.location.origin ? orders.href : null;
  } catch {
    return null;
  }
}

// A new key for a saved file. randomUUID is only there on https and
// 127.0.0.1; elsewhere the same kind of key (a version 4 UUID) from the
// browser's random bytes.
export function newOrderKey() {
  if (typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  const bytes = crypto.getRandomValues(new Uint8Array(16));
  bytes[6] = (bytes[6] & 0x0f) | 0x40;
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  const hex = [...bytes].map((byte) => byte.toString(16).padStart(2, '0')).join('');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

// The desk's reason for a refusal, from its JSON { "error": "…" }, or
// otherwise.
async function reasonOf(response, otherwise) {
  try {
    const answer = JSON.parse(await response.text());
    if (typeof answer?.error === 'string' && answer.error.trim()) {
      const reason = answer.error.trim();
      if (reason.length > kMostReasonLength) return `${reason.slice(0, kMostReasonLength)}…`;
      return /[.!?…]$/.test(reason) ? reason : `${reason}.`;
    }
  } catch {
    // no JSON: the reason the page gives
  }
  return otherwise;
}

// A receipt from a desk's answer of 200 or 201, or null when it is none.
async function receiptOf(response) {
  let answer;
  try {
    answer = JSON.parse(await response.text());
  } catch {
    return null;
  }
  const { order, check_code: checkCode, received } = answer ?? {};
  const time = new Date(received);
  if (!Number.isSafeInteger(order) || order < 0 || typeof checkCode !== 'string' || typeof received !== 'string'
    || Number.isNaN(time.getTime())) {
    return null;
  }
  return { order, checkCode, received: time };
}

// What the desk said to the file's bytes: { receipt } or { problem } (the
// words of a message).
export async function postOrder(ordersAddress, bytes, key) {
  let response;
  try {
    response = await fetch(ordersAddress, {
      method: 'POST',
      body: bytes,
      headers: { 'Content-Type': kProjectType, 'Idempotency-Key': key, Accept: 'application/json' },
      cache: 'no-store',
      credentials: 'same-origin',
      redirect: 'error',
    });
  } catch {
    return { problem: navigator.onLine === false ? kOffline : kNoAnswer };
  }
  const refused = (reason) => `The maker's order desk did not take the order: ${reason}`
    + '  Your order is kept in this page.';
  switch (response.status) {
    case 200: case 201: {
      const receipt = await receiptOf(response);
      return receipt ? { receipt } : {
        problem: `The maker's order desk answered, but not with a receipt (HTTP ${response.status}).  `
          + 'Your order is kept in this page; send it again to get the receipt (it is not taken twice).',
      };
    }
    case 400: return { problem: refused(await reasonOf(response, 'the file is not one the desk takes.')) };
    case 409: return { problem: refused(await reasonOf(response, 'the desk holds another file under this order\'s key.')) };
    case 413: return { problem: refused(await reasonOf(response, 'the file is larger than the desk takes (64 KiB).')) };
    case 415: return { problem: refused(await reasonOf(response, 'the desk does not take this type of file.')) };
    case 429: {
      const after = response.headers.get('Retry-After')?.trim() ?? '';
      const when = /^\d+$/.test(after) ? `try again in ${Number(after)} seconds` : 'try again later';
      return {
        problem: `The maker's order desk has taken too many orders from this address; ${when}.`
          + '  Your order is kept in this page, nothing was sent.',
      };
    }
    default: {
      const trouble = response.status >= 500 ? 'had a problem' : 'refused the order';
      const reason = await reasonOf(response, `HTTP ${response.status}.`);
      return {
        problem: `The maker's order desk ${trouble}: ${reason}  Your order is kept in this page; `
          + 'you can send it again (the desk never takes the same order twice).',
      };
    }
  }
}

// "December 18, 2026 at 11:22:33 AM GMT+1": the person's own time.
function localTime(time) {
  return time.toLocaleString(undefined, { dateStyle: 'long', timeStyle: 'long' });
}

// 2026-12-18T10:22:33Z
function isoTime(time) {
  return time.toISOString().replace(/\.000Z$/, 'Z');
}

// The buttons Send to the maker (the Save page's and the menu's), the
// sending and the receipt. The view gives the file saved (savedOrder, save)
// and its messages; the receipt is kept with the file it is for.
export class SendToMaker {
  constructor(view) {
    this.view = view;
    this.buttons = [$('ButtonSendToMaker'), $('MenuItemFileSendToMaker')];
    this.ordersAddress = null;
    this.sending = false;
    for (const button of this.buttons) button.addEventListener('click', () => this.view.handle(() => this.send()));
    $('ButtonPrintReceipt').addEventListener('click', () => window.print());
  }

  // Asks whether a desk serves the page, and offers the buttons if so. The
  // answer is also marked on the document (data-order-desk: found or none),
  // for the browser tests to wait on.
  async start() {
    this.ordersAddress = await findOrderDesk();
    for (const button of this.buttons) button.hidden = !this.ordersAddress;
    document.documentElement.dataset.orderDesk = this.ordersAddress ? 'found' : 'none';
  }

  showBusy(busy) {
    this.sending = busy;
    for (const button of this.buttons) {
      // aria-disabled, not disabled: the button keeps the keyboard, and a
      // message box gives the focus back to it.
      if (busy) {
        button.setAttribute('aria-disabled', 'true');
        button.setAttribute('aria-busy', 'true');
      } else {
        button.removeAttribute('aria-disabled');
        button.removeAttribute('aria-busy');
      }
    }
  }

  // Sends the file saved while the order is unchanged; else saves first.
  async send() {
    if (this.sending || !this.ordersAddress) return;
    this.showBusy(true);
    let saved;
    let answer;
    try {
      saved = this.view.savedOrder();
      if (!saved && await this.view.save()) saved = this.view.savedOrder();
      if (saved) answer = await postOrder(this.ordersAddress, saved.bytes, saved.key);
    } finally {
      this.showBusy(false);
    }
    if (!answer) return; // Save said why it did not save
    if (answer.problem) {
      await this.view.messages.show(answer.problem, MessageKinds.error);
      return;
    }
    const { receipt } = answer;
    if (receipt.checkCode !== saved.checkCode) {
      await this.view.messages.show(`The maker's order desk took the order as number ${receipt.order}, but with `
        + `check code ${receipt.checkCode}, where the order you saved has ${saved.checkCode}: the desk may not hold `
        + `the order you saved.  Please tell the maker, naming order ${receipt.order} and both check codes, before `
        + 'it is made.', MessageKinds.error);
      return;
    }
    saved.receipt = receipt;
    const words = `Your order has been received: order number ${receipt.order}, check code ${receipt.checkCode},`
      + ` received ${localTime(receipt.received)}, file ${saved.name}.`;
    if (this.view.savedOrder() === saved && this.view.onSavePage()) {
      this.drawReceipt();
      this.view.announce(words);
    } else {
      // Sent from another page, or the order changed on the way: the
      // receipt is said in full, as the Save page no longer shows it.
      this.drawReceipt();
      await this.view.messages.show(words, MessageKinds.information);
    }
  }

  // The receipt of the file saved, while the order is unchanged.
  drawReceipt() {
    const receipt = this.view.savedOrder()?.receipt;
    $('OrderReceipt').hidden = !receipt;
    if (!receipt) return;
    $('ReceiptOrder').textContent = String(receipt.order);
    $('ReceiptCheckCode').textContent = receipt.checkCode;
    $('ReceiptTime').dateTime = isoTime(receipt.received);
    $('ReceiptTime').textContent = localTime(receipt.received);
    $('ReceiptFile').textContent = this.view.savedOrder().name;
  }
}
