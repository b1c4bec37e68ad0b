"""A tmux pane read as cells: `capture-pane -p -e` output turned into rows of (char, fg, bg),
the colours as SGR codes (30-37/90-97 foreground, 40-47/100-107 background; tmux's default
colours read as light grey on black)."""
import re

SGR = re.compile(r"\x1b\[([0-9;]*)m")


def parse_pane(raw, cols, rows):
    screen = []
    fg, bg = 39, 49  # tmux carries the colours over from one line to the next
    for line in raw.split("\n")[:rows]:
        cells, i = [], 0
        while i < len(line):
            m = SGR.match(line, i)
            if m:
                params = [int(p) if p else 0 for p in m.group(1).split(";")] if m.group(1) else [0]
                j = 0
                while j < len(params):
                    p = params[j]
                    if p == 0:
                        fg, bg = 39, 49
                    elif 30 <= p <= 37 or 90 <= p <= 97 or p == 39:
                        fg = p
                    elif 40 <= p <= 47 or 100 <= p <= 107 or p == 49:
                        bg = p
                    elif p in (38, 48) and j + 2 < len(params) and params[j + 1] == 5:
                        n = params[j + 2]
                        code = (30 + n if n < 8 else 82 + n) if p == 38 else (40 + n if n < 8 else 92 + n)
                        fg, bg = (code, bg) if p == 38 else (fg, code)
                        j += 2
                    j += 1
                i = m.end()
                continue
            cells.append((line[i], 37 if fg == 39 else fg, 40 if bg == 49 else bg))
            i += 1
        while len(cells) < cols:
            cells.append((" ", fg, bg))
        screen.append(cells)
    while len(screen) < rows:
        screen.append([(" ", 39, 49)] * cols)
    return screen
