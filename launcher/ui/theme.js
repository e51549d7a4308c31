// What the controls views share: the theme colours of the light and the dark scheme (the scheme
// is the palette's) and the reading of the launcher's lists.
.pragma library

function dark(palette) {
    return palette.window.hslLightness < 0.5
}
function text_colour(dark_scheme) {
    return dark_scheme ? "#FFFFFF" : "#E6000000"
}
function background_colour(dark_scheme) {
    return dark_scheme ? "#1C1C1C" : "#FAFAFA"
}
function alternate_colour(dark_scheme) {
    return dark_scheme ? "#2C2C2C" : "#F0F0F0"
}
function border_colour(dark_scheme) {
    return dark_scheme ? "#14FFFFFF" : "#73000000"
}
function accent_colour(dark_scheme) {
    return dark_scheme ? "#60CDFF" : "#005FB8"
}
function cap_face_colour(dark_scheme) {
    return dark_scheme ? "#0FFFFFFF" : "#B3FFFFFF"
}

// The number of entries of a list: a model of the launcher's or a plain list. Reading the
// model's revision makes a binding follow its rows.
function count_of(list) {
    if (!list)
        return 0
    if (list.revision !== undefined)
        return list.revision >= 0 ? list.count : 0
    return list.length !== undefined ? list.length : 0
}
// Entry i of a list, or fallback where the list has none (a negative index, past its end).
function at(list, i, fallback) {
    if (i < 0 || i >= count_of(list))
        return fallback
    return list.get !== undefined ? list.get(i) : list[i]
}
