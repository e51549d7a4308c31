// The launcher's translation bundles: every text of the window and its panels in English,
// Spanish and French, and the three count texts with their plural forms.
#include "launcher/ui/ui_text_table.h"

namespace zv1_launcher {

// Holds the launcher's translations in three tables: window texts, folder messages and counted
// nouns. Each table is a function-local static, built on the first call and handed out by const
// reference, so later calls return the same object. A text row lists its context, then English,
// Spanish and French; swapping two columns would still compile. The context separates equal
// English words: "Joystick" is "Mando" in Spanish with an empty context, but stays "Joystick"
// under "SourceChoice" and "DeviceKind". Messages are placed by number instead, so their order
// carries meaning.
const std::vector<TextBundle>& UiTextBundles() {
  static const std::vector<TextBundle> bundles = {
    // The window's title, tabs and Installation tab.
    {"", "Joystick calibration", "Calibración del mando", "Calibrage du joystick"},
    {"", "Installation", "Instalación", "Installation"},
    {"", "Options", "Opciones", "Options"},
    {"", "Joystick", "Mando", "Joystick"},
    {"", "Keyboard and mouse", "Teclado y ratón", "Clavier et souris"},
    {"", "Add path…", "Añadir carpeta…", "Ajouter un dossier…"},
    {"", "Language", "Idioma", "Langue"},
    {"", "Music", "Música", "Musique"},
    {"", "Sound", "Efectos de sonido", "Effets sonores"},
    {"", "Select game data…", "Selecciona los datos del juego…", "Sélectionner les données du jeu…"},
    {"", "No game data found — add a path", "No se encontraron datos — añade una carpeta", "Aucune installation trouvée — ajoutez un dossier"},
    {"", "Digital", "Digital", "Numérique"},
    {"", "AdLib", "AdLib", "AdLib"},
    {"", "Roland MT-32", "Roland MT-32", "Roland MT-32"},
    {"", "Sega CD voices", "Voces de Sega CD", "Voix Sega CD"},
    // The Options tab.
    {"", "Start in fullscreen", "Pantalla completa al iniciar", "Démarrer en plein écran"},
    {"", "Enhanced OpenGL", "OpenGL mejorado", "OpenGL amélioré"},
    {"", "EGA dithering (ZV1 only)", "Tramado EGA (solo ZV1)", "Tramage EGA (ZV1 uniquement)"},
    {"", "EGA 16-colour dithering", "Tramado EGA de 16 colores", "Tramage EGA 16 couleurs"},
    {"", "Hi-res HUD fonts", "Fuentes del HUD de alta resolución", "Polices du HUD haute résolution"},
    {"", "Smooth spaceflight", "Vuelo espacial fluido", "Vol spatial fluide"},
    {"", "Autosave (slot 8)", "Autoguardado (casilla 8)", "Sauvegarde auto (case 8)"},
    {"", "Cockpitless view", "Vista sin cabina", "Vue sans cockpit"},
    {"", "Cheat mode", "Trucos", "Mode triche"},
    {"", "Invulnerability and no collisions", "Invulnerabilidad y sin colisiones", "Invulnérabilité et aucune collision"},
    {"", "Speed", "Velocidad", "Vitesse"},
    {"", "Normal (20 FPS)", "Normal (20 FPS)", "Normale (20 FPS)"},
    {"", "Slow (16 FPS)", "Lenta (16 FPS)", "Lente (16 FPS)"},
    {"", "Custom ({} FPS)", "Personalizada ({} FPS)", "Personnalisée ({} FPS)"},
    {"", "In flight, [ and ] (the two keys right of P) slow the game down or speed it up.", "En vuelo, [ y ] (las dos teclas a la derecha de la P) ralentizan o aceleran el juego.", "En vol, [ et ] (les deux touches à droite du P) ralentissent ou accélèrent le jeu."},
    // The Joystick tab.
    {"", "Control mode", "Modo de control", "Mode de contrôle"},
    {"", "Original — two axes / two buttons", "Original — 2 ejes / 2 botones", "Original — deux axes / deux boutons"},
    {"", "ZVRK — four buttons / two axes", "ZVRK — 4 botones / 2 ejes", "ZVRK — quatre boutons / deux axes"},
    {"", "ZVRK — four buttons / four axes", "ZVRK — 4 botones / 4 ejes", "ZVRK — quatre boutons / quatre axes"},
    {"", "Custom — your own bindings", "Personalizado — tus propias asignaciones", "Personnalisé — vos propres affectations"},
    {"", "Steam Deck", "Steam Deck", "Steam Deck"},
    {"", "Steam Controller", "Steam Controller", "Steam Controller"},
    {"", "Dead zone", "Zona muerta", "Zone morte"},
    {"", "{}%", "{}%", "{} %"},
    {"", "{}% (original)", "{}% (original)", "{} % (d’origine)"},
    {"", "Rumble", "Vibración", "Vibrations"},
    {"", "Mouse turning speed", "Velocidad del ratón", "Vitesse souris"},
    {"", "Gyro aiming", "Giroscopio", "Gyroscope"},
    {"", "Calibrate…", "Calibrar…", "Calibrer…"},
    // The bottom bar.
    {"", "Cancel", "Cancelar", "Annuler"},
    {"", "Start ZV1", "Iniciar ZV1", "Lancer ZV1"},
    {"", "Start NRV", "Iniciar NRV", "Lancer NRV"},
    // The panels.
    {"", "Game installation", "Instalación del juego", "Installation du jeu"},
    {"", "Graphics", "Gráficos", "Graphismes"},
    {"", "Gameplay", "Juego", "Jeu"},
    {"", "MT-32: {}", "MT-32: {}", "MT-32 : {}"},
    {"", "The AdLib plays instead: {}", "Se usa la AdLib: {}", "La carte AdLib est utilisée : {}"},
    {"", "Choose the folder with your MT-32 or CM-32L ROMs; until then the AdLib plays instead.", "Elige la carpeta con tus ROM de MT-32 o CM-32L; mientras tanto, se usa la AdLib.", "Choisissez le dossier de vos ROM MT-32 ou CM-32L ; d’ici là, la carte AdLib est utilisée."},
    {"", "MT-32 ROMs…", "ROM del MT-32…", "ROM du MT-32…"},
    {"", "Axis layout", "Asignación de ejes", "Affectation des axes"},
    {"", "Twin-stick roll", "Doble palanca: alabeo", "Deux manches : roulis"},
    {"", "Twin-stick yaw", "Doble palanca: guiñada", "Deux manches : lacet"},
    {"", "HOTAS yaw", "HOTAS: guiñada", "HOTAS : lacet"},
    {"", "HOTAS roll", "HOTAS: alabeo", "HOTAS : roulis"},
    {"", "Linear throttle", "Acelerador lineal", "Gaz linéaires"},
    {"", "Rudder yaw", "Timón: guiñada", "Palonnier : lacet"},
    {"", "Rudder roll", "Timón: alabeo", "Palonnier : roulis"},
    {"", "Source", "Origen", "Source"},
    {"", "Left: roll + speed · Right: yaw + pitch", "Izq.: alabeo + velocidad · Der.: guiñada + cabeceo", "Gauche : roulis + vitesse · Droite : lacet + tangage"},
    {"", "Stick: roll + speed · Right pad: yaw + pitch", "Palanca: alabeo + velocidad · Panel der.: guiñada + cabeceo", "Manche : roulis + vitesse · Pavé droit : lacet + tangage"},
    {"", "The controls are shown for ZV1's DOS and Mazrukai Yorn installations and for NRV.", "Los controles se muestran para las instalaciones DOS y Mazrukai Yorn de ZV1 y para NRV.", "Les commandes sont affichées pour les installations DOS et Mazrukai Yorn de ZV1 et pour NRV."},
    {"", "Transfer pilot to DW1…", "Piloto a DW1…", "Pilote vers DW1…"},
    {"", "Transfer pilot to DW2…", "Piloto a DW2…", "Pilote vers DW2…"},
    {"", "Start DW1", "Iniciar DW1", "Lancer DW1"},
    {"", "Start DW2", "Iniciar DW2", "Lancer DW2"},
    {"", "Start DW1.5", "Iniciar DW1.5", "Lancer DW1.5"},
    {"", "Credits", "Créditos", "Crédits"},
    // The sources of the custom mode, the source chooser's own list.
    {"SourceChoice", "Automatic", "Automático", "Automatique"},
    {"SourceChoice", "Gamepad", "Gamepad", "Manette"},
    {"SourceChoice", "Steam Deck", "Steam Deck", "Steam Deck"},
    {"SourceChoice", "Joystick", "Joystick", "Joystick"},
    {"SourceChoice", "Steam Controller", "Steam Controller", "Steam Controller"},
    // The kind of a device on the raw joystick inputs page (a raw device, not the tab).
    {"DeviceKind", "Joystick", "Joystick", "Joystick"},
    // Edition labels.
    {"", "NRV Mac demo", "Demo de NRV para Mac", "Démo NRV pour Mac"},
    {"", "NRV Mac", "NRV Mac", "NRV Mac"},
  };
  // When adding a row, keep the pair of context and English text unique, as these are what callers
  // such as raw_device_details pass to TranslateText; rewording the English column means changing
  // the callers too. A placeholder {} has to appear in all three languages, though the text around
  // it may differ: "{}%" has a space before the sign in French. Names that read the same
  // everywhere, such as "AdLib", still have a row with all columns filled. This table is a vector,
  // so its length needs no constant to be kept in step.
  return bundles;
}

// A row's position is its LauncherMessage value: ChooseDirectory is row 0, NrvFileMissing row 3
// and EditionTowns row 20. Inserting, removing or reordering a row therefore gives every message
// behind it the wrong text, without a compile error as long as the rows still fit. The four null
// rows hold the places of values 16 to 19, so that EditionTowns stays at 20. More rows than
// kMessageCount do not compile, but fewer do, leaving default entries at the end; a new message
// needs its enum value, its row and the count changed together.
const std::array<TextBundle, kMessageCount>& UiMessageBundles() {
  static const std::array<TextBundle, kMessageCount> bundles = {{
    {"", "Choose a Zerovane directory.", "Elige una carpeta de Zerovane.", "Choisissez un dossier Zerovane."},
    {"", "The directory path is too long.", "La ruta de la carpeta es demasiado larga.", "Le chemin du dossier est trop long."},
    {"", "The selected path is not a directory.", "La ruta seleccionada no es una carpeta.", "Le chemin choisi n'est pas un dossier."},
    {"", "NRV needs CMFs/{}.", "NRV necesita CMFs/{}.", "NRV nécessite CMFs/{}."},
    {"", "Invalid NRV archive: {}.", "Archivo de NRV no válido: {}.", "Archive NRV incorrecte : {}."},
    {"", "NRV resources missing: keep the application with its resource fork (a MacBinary copy also works) beside the CMFs directory.", "Faltan recursos de NRV: conserva la aplicación con su archivo de recursos (también sirve una copia MacBinary) junto a la carpeta CMFs.", "Ressources NRV manquantes : conservez l’application et sa fourche de ressources (une copie MacBinary convient aussi) à côté du dossier CMFs."},
    {"", "Choose a ZV1 directory containing GAMEDAT or an NRV directory containing CMFs.", "Elige una carpeta de ZV1 que contenga GAMEDAT o una carpeta de NRV que contenga CMFs.", "Choisissez un dossier ZV1 contenant GAMEDAT ou un dossier NRV contenant CMFs."},
    {"", "GAMEDAT/MODULE.000 is missing. Select a ZV1 installation.", "Falta GAMEDAT/MODULE.000. Selecciona una instalación de ZV1.", "GAMEDAT/MODULE.000 est absent. Sélectionnez une installation ZV1."},
    {"", "GAMEDAT/MODULE.000 is unreadable or too small to identify.", "GAMEDAT/MODULE.000 no se puede leer o es demasiado pequeño para identificarlo.", "GAMEDAT/MODULE.000 est illisible ou trop petit pour être identifié."},
    {"", "GAMEDAT/{} is missing or unreadable.", "GAMEDAT/{} no existe o no se puede leer.", "GAMEDAT/{} est absent ou illisible."},
    {"", "Mazrukai Yorn data needs a sibling STREAMS directory.", "Los datos de Mazrukai Yorn necesitan una carpeta STREAMS junto a GAMEDAT.", "Les données Mazrukai Yorn nécessitent un dossier STREAMS à côté de GAMEDAT."},
    {"", "STREAMS/{} is missing or unreadable.", "STREAMS/{} no existe o no se puede leer.", "STREAMS/{} est absent ou illisible."},
    {"", "The folder picker failed", "Falló el selector de carpetas", "Échec du sélecteur de dossiers"},
    {"", "The folder picker could not be initialized", "No se pudo iniciar el selector de carpetas", "Impossible d’initialiser le sélecteur de dossiers"},
    {"", "Cannot resolve the game directory", "No se pudo resolver la ruta del juego", "Impossible de résoudre le chemin du jeu"},
    {"", "Cannot open the game directory", "No se pudo abrir la carpeta del juego", "Impossible d’ouvrir le dossier du jeu"},
    {nullptr, nullptr, nullptr, nullptr},  // 16 to 19: the editions of usable installations
    {nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
    {"", "FM Towns: English/Japanese text.", "FM Towns: texto en inglés/japonés.", "FM Towns : textes anglais/japonais."},
  }};
  // Code that picks a row by number has to expect null texts at 16 to 19 and must not build a
  // string from them. Rows 3, 4, 9 and 11 carry one {} in each language for the name of a file;
  // with X put in, row 9 reads "GAMEDAT/X is missing or unreadable." The other rows have no
  // placeholder, so a name given for them has nowhere to go. Rows 12 to 15 end without a full stop
  // in all three languages, unlike the other filled rows; keep the three versions alike when
  // editing one.
  return bundles;
}

// Each bundle gives the singular and plural for English, then Spanish, then French.
// raw_device_details asks for a text by its English singular, for example "{n} hat", so that
// wording has to match the calls letter for letter. The placeholder here is {n}, not the {} of the
// other two tables, and both forms need it: 5 hats in Spanish come from "{n} setas" and read "5
// setas". The table only offers the two forms; which one a number takes is decided where the text
// is looked up.
const std::vector<PluralBundle>& UiPluralBundles() {
  static const std::vector<PluralBundle> bundles = {
    {{"{n} button", "{n} buttons"}, {"{n} botón", "{n} botones"}, {"{n} bouton", "{n} boutons"}},
    {{"{n} hat", "{n} hats"}, {"{n} seta", "{n} setas"}, {"{n} chapeau", "{n} chapeaux"}},
    {{"{n} axis", "{n} axes"}, {"{n} eje", "{n} ejes"}, {"{n} axe", "{n} axes"}},
  };
  // Two forms are enough for these three languages; one with more plural forms, such as Polish,
  // would need a wider PluralBundle and not just another column. As with the other tables,
  // building on first use lets static initialisers elsewhere call this function without depending
  // on the order in which source files are initialised, and the language makes threads arriving
  // together wait for a single construction. The reference stays valid until static objects are
  // destroyed at exit.
  return bundles;
}

}  // namespace zv1_launcher
