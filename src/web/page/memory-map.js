// The Save page's memory map: one cell per byte of the device image, in the
// colour of what the byte holds, and a legend of the roles present. The
// roles, their keys (the style sheet's role-KEY classes) and the legend's
// order, and the image's size, come from the core (the same map the
// desktop draws).

export function drawMemoryMap(grid, legend, map) {
  const roles = map.roles ?? new Uint8Array(0);
  const cells = [];
  const count = Math.max(map.imageBytes, roles.length);
  for (let offset = 0; offset < count; offset += 1) {
    const cell = document.createElement('span');
    const role = offset < roles.length ? roles[offset] : 0;
    cell.className = `cell role-${map.roleKeys[role]}${offset >= map.imageBytes ? ' overflow' : ''}`;
    cell.title = `byte ${offset}: ${map.roleNames[role]}`;
    cells.push(cell);
  }
  grid.replaceChildren(...cells);
  const present = new Set(roles);
  legend.replaceChildren(...map.legendOrder.filter((role) => present.has(role)).map((role) => {
    const item = document.createElement('li');
    const swatch = document.createElement('span');
    swatch.className = `swatch role-${map.roleKeys[role]}`;
    swatch.setAttribute('aria-hidden', 'true');
    item.append(swatch, map.roleNames[role]);
    return item;
  }));
}
