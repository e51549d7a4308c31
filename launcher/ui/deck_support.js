// What the Steam diagrams, their boxes and markers share: reading a held state by pad code from
// the launcher's list or a plain list, and a colour with another alpha.
.pragma library
.import "theme.js" as Theme

// A code is an index truncated toward zero; not a number reads as 0 and values beyond the int
// range saturate, so that a stray row never reads past the list.
function index_of(code) {
    const n = Number(code)
    if (isNaN(n))
        return 0
    return Math.max(-2147483648, Math.min(2147483647, Math.trunc(n)))
}

// Whether the control of a pad code is held: an index outside the list reads as not held.
function held_at(list, code) {
    const i = index_of(code)
    if (i < 0 || i >= Theme.count_of(list))
        return false
    return !!(list.get !== undefined ? list.get(i) : list[i])
}

// c is a colour value; a colour text has no channels to read.
function with_alpha(c, alpha) {
    return Qt.rgba(c.r, c.g, c.b, alpha)
}
