"""The rules' pixel masks, so that the balls and slopes are drawn exactly on
the pixels the collision uses."""


def _rows(text):
    return [[1 if ch == '#' else 0 for ch in row] for row in text.split()]


SMALL_BALL = _rows("""
....####....
..########..
.##########.
.##########.
############
############
############
############
.##########.
.##########.
..########..
....####....
""")

LARGE_BALL = _rows("""
.....######.....
...##########...
..############..
.##############.
.##############.
################
################
################
################
################
################
.##############.
.##############.
..############..
...##########...
.....######.....
""")


def tri_mask(corner):
    """Solid half of a slope cell: 'bot_right' is solid where row + column >= 11
    (diagonal included); the other corners are its mirror images."""
    out = []
    for r in range(12):
        row = []
        for c in range(12):
            rr = r if corner.startswith('bot') else 11 - r
            cc = c if corner.endswith('right') else 11 - c
            row.append(1 if rr + cc >= 11 else 0)
        out.append(row)
    return out
