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
// The outline of small pictures on the boxes (an axis bar's frame and centre line): the border
// colour of the light scheme, and its mirror in the dark one, where the border colour (white at
// 8 %) leaves them unseen on the boxes.
function outline_colour(dark_scheme) {
    return dark_scheme ? "#73FFFFFF" : "#73000000"
}

// The pictures of the glyph folder drawn in black lines alone (the sticks, the D-pad and hat
// directions, the shoulder buttons and triggers, the Steam Controller's outline and grips). In
// the dark scheme they are drawn in the text colour, as the Deck's drawings are; the others
// (the face buttons) keep their own colours in both schemes.
const black_line_pictures = ["STICK.svg", "UP.svg", "DOWN.svg", "DPAD_LEFT.svg", "DPAD_RIGHT.svg",
                             "LB.svg", "RB.svg", "lt.svg", "rt.svg", "steam_controller.svg",
                             "steam_grip_left.svg", "steam_grip_right.svg"]
function glyph_source(name, dark_scheme) {
    if (name === "")
        return ""
    if (dark_scheme && black_line_pictures.indexOf(name) >= 0)
        return "image://tinted/" + text_colour(true).slice(1) + "/" + name
    return "qrc:/zv1/launcher/glyphs/" + name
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
