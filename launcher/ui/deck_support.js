// What the Steam diagrams, their boxes and markers share: reading a held state by pad code from
// the launcher's list or a plain list, and the theme colours of the light and the dark scheme.
.pragma library

// The entries of a list: reading a model's revision makes a binding follow its rows.
function count_of(list) {
    if (!list)
        return 0
    if (list.revision !== undefined)
        return list.revision >= 0 ? list.count : 0
    return list.length !== undefined ? list.length : 0
}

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
    if (i < 0 || i >= count_of(list))
        return false
    return !!(list.get !== undefined ? list.get(i) : list[i])
}

// c is a colour value; a colour text has no channels to read.
function with_alpha(c, alpha) {
    return Qt.rgba(c.r, c.g, c.b, alpha)
}

function dark(palette) {
    return palette.window.hslLightness < 0.5
}
function text_colour(dark_scheme) {
    return dark_scheme ? "#FFFFFF" : "#E6000000"
}
function accent_colour(dark_scheme) {
    return dark_scheme ? "#60CDFF" : "#005FB8"
}
function alternate_colour(dark_scheme) {
    return dark_scheme ? "#2C2C2C" : "#F0F0F0"
}
function border_colour(dark_scheme) {
    return dark_scheme ? "#14FFFFFF" : "#73000000"
}
