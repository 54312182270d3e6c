// What the page and the WebAssembly module (src/web/FormBindings.cpp) say to
// each other, in one place: the names the module gives control kinds and
// message kinds, and the shape of the values its acts return. The module
// lists its own names (controlKinds(), messageKinds()) and the browser tests
// compare them, and the fields of its answers, with these.

// A control's kind, as form.controls() gives it.
export const ControlKinds = Object.freeze({
  notebook: 'notebook', // items: the tab captions; selected: the page shown
  edit: 'edit', // a one-line field: text, limit, read-only
  memo: 'memo', // a field of hexadecimal digits
  list: 'list', // a drop-down list: items, selected (-1 for none)
  radioGroup: 'radio-group', // a group of choices: items, selected
  radio: 'radio', // a radio button: checked
  check: 'check', // a check box: checked
  count: 'count', // the serial byte count, stepped up and down
  label: 'label', // shown or hidden
  dialog: 'dialog', // the access-code dialog, shown or hidden
  secret: 'secret', // the access code: never echoed
});

// A message's kind, as an outcome's messages give it.
export const MessageKinds = Object.freeze({
  message: 'message', // a plain message with OK
  information: 'information', // information with OK
  error: 'error', // an error ended the act
});

// The fields of what every act returns:
// @typedef {object} Outcome
// @property {string[]} changed        names of the controls to draw again
// @property {{kind: string, text: string}[]} messages  shown in turn
// @property {string[]} announcements  the notice of what the act changed unasked
// @property {string|null} focus       where the keyboard goes, or null
// @property {boolean} accepted        false when the act was refused
// @property {string} inserted         typeText: what went in
// @property {number} caret            typeText: the caret after it, or -1
export const OutcomeFields = Object.freeze(
  ['changed', 'messages', 'announcements', 'focus', 'accepted', 'inserted', 'caret']);

// A control's state, as form.state(name) gives it.
export const StateFields = Object.freeze(
  ['text', 'checked', 'selected', 'items', 'enabled', 'shown', 'limit', 'readOnly', 'colour']);

// form.memoryMap(stamp): the Save page's preview. roles, bytes and
// description only when the order can be built; roleNames and roleKeys by
// role number, legendOrder the role numbers in the legend's order,
// imageBytes the device image's size (a longer map runs over it).
export const MemoryMapFields = Object.freeze(
  ['roles', 'bytes', 'description', 'roleNames', 'roleKeys', 'legendOrder', 'imageBytes', 'problem',
    'checkCode', 'checkCodeLine']);
