// The page's message box: one modal dialog that shows the form's messages in
// turn, and asks the one question of the page (save a changed order first?).
import { MessageKinds } from './form-contract.js';
import { caughtUp, dialogClosed, leaveFocus, moveFocus } from './focus.js';

const kTitles = {
  [MessageKinds.message]: 'Kelmark Project Setup',
  [MessageKinds.information]: 'Information',
  [MessageKinds.error]: 'Error',
};

export class MessageBox {
  // beforeOpen runs as each message opens.
  constructor(dialog, title, text, beforeOpen = () => {}) {
    this.beforeOpen = beforeOpen;
    this.dialog = dialog;
    this.title = title;
    this.text = text;
    this.buttons = dialog.querySelector('.buttons');
    this.queue = Promise.resolve();
  }

  // Shows the text until OK (or Escape); resolves when it is closed.
  show(text, kind = MessageKinds.message) {
    return this.open(text, kTitles[kind] ?? kTitles.message, [['ok', 'OK']]);
  }

  // 'yes', 'no' or 'cancel' (Escape).
  ask(question) {
    return this.open(question, kTitles.message, [['yes', 'Yes'], ['no', 'No'], ['cancel', 'Cancel']]);
  }

  open(text, title, buttons) {
    const shown = this.queue.then(caughtUp).then(() => new Promise((resolve) => {
      const returnFocus = leaveFocus();
      this.beforeOpen();
      this.title.textContent = title;
      this.text.textContent = text;
      this.buttons.replaceChildren(...buttons.map(([value, caption]) => {
        const button = document.createElement('button');
        button.type = 'submit';
        button.value = value;
        button.textContent = caption;
        return button;
      }));
      this.dialog.returnValue = '';
      this.dialog.addEventListener('close', () => {
        dialogClosed();
        // Resolved with the focus back, so that the focus an act asks for
        // (the first missing input) comes after and wins.
        moveFocus(returnFocus).then(() => resolve(this.dialog.returnValue || buttons[buttons.length - 1][0]));
      }, { once: true });
      this.dialog.showModal();
      this.buttons.querySelector('button').focus();
    }));
    this.queue = shown.then(() => undefined);
    return shown;
  }
}
