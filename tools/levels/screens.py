"""The screens' level files: splash, menus, options, assist, credits, win and lose, level select, the
overlays of a level (pause menu, controls, key prompt, confirmation), the showcase and the
developer room.

Positions are HUD coordinates (world units from the screen centre, y up) on the 50-unit grid;
the reference screen spans x -960..960 and y -508..508.
"""

from content_json import LevelFile, text_origin

MENU_BACKGROUND = [0.02, 0.03, 0.06]
MENU_BEGIN = (1, 0.35)  # a short fade in; the level transitions are longer
OVERLAY_END = (1, 0.8)  # overlays keep the level's fade out (each level file read replaces it)

# GameStates values named by "StateName" buttons.
GS_MAIN_MENU = 2
GS_TEST_LEVEL = 3
GS_PRESENTATION = 4
GS_OPTIONS = 8
GS_ASSIST = 10

# ButtonMap actions named by "Button_Type".
JUMP, LEFT, RIGHT, CUT, COPY = 0, 1, 2, 3, 4

WHITE = [1, 1, 1]
CYAN = [0.45, 1.0, 0.95]
GOLD = [1.0, 0.82, 0.3]
GREEN = [0.35, 1.0, 0.45]
MUTED = [0.62, 0.72, 0.8]
MAGENTA = [1.0, 0.45, 0.8]


class Screen:
    def __init__(self, archetypes, begin=MENU_BEGIN, end=None, background=MENU_BACKGROUND):
        self.arch = archetypes
        self.lf = LevelFile(archetypes, background=background, begin=begin, end=end)

    def glyph(self, archetype, mult=1.0):
        return self.arch[archetype]["Transform"]["scale"][0] * mult

    def text(self, cx, y, string, archetype="Label", tint=WHITE, mult=1.0, name="", left=False):
        """A line of text centred on cx (or starting at cx when `left`)."""
        if left:
            x, padded = cx, string
        else:
            x, padded = text_origin(cx, string, self.glyph(archetype, mult))
        return self.lf.add(archetype, (x, y), name=name, scale=(mult, mult), text=padded, tint=tint)

    def button(self, x, y, label, behavior, archetype="Button", mult=(1, 1), name="",
               label_archetype="LabelBold", label_tint=WHITE, label_mult=1.0, label_name=""):
        self.lf.add(archetype, (x, y), name=name, scale=mult, behavior=behavior)
        if label:
            self.text(x, y, label, label_archetype, label_tint, label_mult, name=label_name)

    def panel(self, archetype, pos, scale=(1, 1), name=""):
        """A panel picture on its opaque face (the archetype's "Backing"), at the same place and
        scale, so nothing behind shows through."""
        backing = {"Panel": "PanelBacking", "RemapPanel": "RemapBacking", "ConfirmPanel": "ConfirmBacking"}
        self.lf.add(backing[archetype], pos, name=name, scale=scale)
        self.lf.add(archetype, pos, name=name, scale=scale)

    def cursor(self):
        self.lf.add("CURSOR", (0, 0), name="CURSOR")

    def background(self):
        self.lf.add("Background", (0, 0), name="Background")

    def json(self):
        return self.lf.to_json()


def state_button(state):
    return {"type": 27, "StateName": state}


def goto(level):
    return {"type": 8, "Level": level}


def splash(a):
    s = Screen(a, begin=None)
    s.lf.add("Velmora_Logo", (0, 0), name="Velmora_Logo")
    s.lf.add("Marrowfern_Logo", (0, 0), name="Marrowfern_Logo")
    return s.json()


def main_menu(a):
    s = Screen(a)
    s.background()
    s.lf.add("TitleLogo", (0, 300))
    rows = [("Continue", {"type": 10}, "Button"),
            ("New game", {"type": 9}, "Button"),
            ("Level select", goto("GsLevelSelect"), "Button"),
            ("Options", goto("GsOptions"), "Button"),
            ("Credits", {"type": 15}, "Button"),
            ("Quit", {"type": 11}, "ButtonMagenta")]
    for i, (label, behavior, archetype) in enumerate(rows):
        s.button(0, 100 - 100 * i, label, behavior, archetype)
    s.button(700, -400, "Showcase", state_button(GS_PRESENTATION), mult=(0.6, 0.8),
             label_archetype="Label")
    # On the row of the showcase button, mirrored, and wholly on screen.
    s.text(-550, -400, "{Left} / {Right} run   {Jump} jump", "Label", MUTED, 0.65)
    s.text(-550, -450, "{Cut} cut   {Copy} copy", "Label", MUTED, 0.65)
    s.cursor()
    return s.json()


def controls_rows(s, cx, top, step=100):
    """The controls list: each action, then its key label on a key cap (clickable where the
    action can be remapped) and the name of its pad button after it, one row every `step` units
    from `top` down."""
    rows = [("Run left", "Left_Map", LEFT), ("Run right", "Right_Map", RIGHT),
            ("Jump", "Jump_Map", JUMP), ("Cut", "Cut_Map", CUT), ("Copy", "Copy_Map", COPY),
            ("Paste after a cut", "Paste_Map1", None), ("Paste after a copy", "Paste_Map2", None)]
    y = top
    for label, key_name, action in rows:
        s.text(cx - 350, y, label, "Label", WHITE, left=True)
        cap_x = cx + 150
        if action is None:
            s.lf.add("KeyCap", (cap_x, y))
        else:
            s.lf.add("KeyCapButton", (cap_x, y), behavior={"type": 28, "Button_Type": action})
        s.lf.add("KeyLabel", (cap_x, y), name=key_name)
        # Filled in by the game with the bound button's name.
        s.text(cap_x + 100, y, " ", "Label", MUTED, 0.65, name=key_name + "_Pad", left=True)
        y -= step


def options(a):
    s = Screen(a)
    s.background()
    s.panel("Panel", (0, -50), scale=(2.1, 1.9))
    s.text(0, 450, "Options", "LabelTitle", WHITE)
    left = -450
    for i, (label, bar) in enumerate([("Music", "MusicOptionsScreenSlider"),
                                      ("Effects", "SfxOptionsScreenSlider")]):
        y = 250 - 200 * i
        s.text(left, y + 50, label, "LabelBold", CYAN)
        s.lf.add("Slider", (left, y), name=bar, behavior={"type": 24, "HandleName": bar + "Handle"})
        s.lf.add("SliderHandle", (left, y), name=bar + "Handle")
    # Five rows under the sliders, on rows of their own: a row shared with the key caps would
    # put a slider and a cap side by side in the focus's reading order.
    rows = [-50, -150, -250, -350, -450]
    s.button(left, rows[0], "Display", options_page("Display"))
    s.button(left, rows[1], "Fullscreen", {"type": 29})
    # The screen gives the on/off switches their actions and their labels when it is built.
    s.button(left, rows[2], "Timer: off", state_button(0), name="OptionsTimer", label_name="OptionsTimerLabel")
    s.button(left, rows[3], "Ghost: on", state_button(0), name="OptionsGhost", label_name="OptionsGhostLabel")
    s.button(left, rows[4], "Assist", state_button(GS_ASSIST))
    # The assist screen comes back here, so this leads on to where the options are reached from.
    s.button(0, -450, "Back", state_button(GS_MAIN_MENU), mult=(0.8, 0.8))
    s.text(450, 350, "Controls", "LabelBold", CYAN)
    s.text(450, 300, "click a key cap, then press the new key or pad button", "Label", MUTED, 0.7)
    controls_rows(s, 450, 200)
    s.cursor()
    return s.json()


def assist(a):
    s = Screen(a)
    s.background()
    s.panel("Panel", (0, -50), scale=(1.6, 1.9))
    s.text(0, 450, "Assist", "LabelTitle", WHITE)
    s.text(0, 300, "Take the game at your own pace. Runs with help are marked", "Label", MUTED, 0.75)
    s.text(0, 250, "on the win screen and never set a record.", "Label", MUTED, 0.75)
    # The screen gives every control below its action and its text when it is built.
    s.text(-250, 150, "Game speed", "LabelBold", CYAN)
    s.lf.add("ArrowLeft", (150, 150), name="AssistSlower", scale=(0.7, 0.7), behavior=state_button(0))
    s.lf.add("LabelBold", (300, 150), name="AssistSpeed", text="", tint=WHITE)
    s.lf.add("ArrowRight", (450, 150), name="AssistFaster", scale=(0.7, 0.7), behavior=state_button(0))
    rows = [("AssistInvulnerable", "Invulnerable: off"), ("AssistAirJumps", "Air jumps: off"),
            ("AssistEndlessPastes", "Endless pastes: off"), ("AssistFlashing", "Reduced flashing: off")]
    for i, (name, label) in enumerate(rows):
        s.button(0, 50 - 100 * i, label, state_button(0), name=name, mult=(1.7, 1), label_name=name + "Label")
    s.button(0, -400, "Back", state_button(GS_OPTIONS), mult=(0.8, 0.8))
    s.cursor()
    return s.json()


def options_page(page):
    return {"type": 33, "Page": page}


# The display page's choice rows: the label, the setting the buttons set, and each button's label
# and value. Render scale values are the game's order: auto, 100, 75, 50 %.
DISPLAY_CHOICES = [
    ("Screen", "Screen", [("Fullscreen", 1), ("Window", 0)]),
    ("VSync", "VSync", [("Off", 0), ("On", 1), ("Adaptive", 2)]),
    ("Frame cap", "FrameCap", [("30", 30), ("60", 60), ("120", 120), ("144", 144), ("Unlimited", 0)]),
    ("Render scale", "RenderScale", [("Auto", 0), ("100 %", 1), ("75 %", 2), ("50 %", 3)]),
]


def display_options(a):
    s = Screen(a)
    s.background()
    s.panel("Panel", (0, -50), scale=(2.1, 1.9))
    s.text(0, 450, "Display", "LabelTitle", WHITE)
    label_x, first, step = -800, -300, 200
    for row, (label, choice, buttons) in enumerate(DISPLAY_CHOICES):
        y = 300 - 100 * row
        s.text(label_x, y, label, "LabelBold", CYAN, left=True)
        for i, (word, value) in enumerate(buttons):
            # The chosen button shows its label in gold: the label is named after the button.
            name = "%s%dChoice" % (choice, value)
            s.button(first + step * i, y, word, {"type": 32, "Choice": choice, "Value": value},
                     mult=(0.45, 0.75), name=name, label_archetype="Label", label_mult=0.7,
                     label_name=name + "Label")
    # A slider's bar spans 420 units: its left end near the first choice button's.
    bar_x = first + 100
    for i, (label, bar) in enumerate([("Bloom", "BloomSlider"), ("Curved screen", "CurveSlider")]):
        y = -100 - 100 * i
        s.text(label_x, y, label, "LabelBold", CYAN, left=True)
        s.lf.add("Slider", (bar_x, y), name=bar, behavior={"type": 24, "HandleName": bar + "Handle"})
        s.lf.add("SliderHandle", (bar_x, y), name=bar + "Handle")
    s.text(bar_x + 450, -100, "off to full", "Label", MUTED, 0.75)
    s.button(0, -350, "Back", options_page("Main"), mult=(0.8, 0.8))
    s.cursor()
    return s.json()


def credits_frame(a):
    s = Screen(a)
    s.background()
    s.button(700, -450, "Main menu", state_button(GS_MAIN_MENU), mult=(0.7, 0.8),
             label_archetype="Label")
    s.cursor()
    return s.json()


CREDITS_PAGES = [
    [("TESSEL", "LabelTitle", CYAN, 1.4),
     ("", None, None, 0),
     ("A puzzle-platformer about cutting,", "LabelBold", WHITE, 1.0),
     ("copying and pasting your way through", "LabelBold", WHITE, 1.0),
     ("", None, None, 0),
     ("Made by Velmora", "LabelBold", GOLD, 1.0),
     ("Published by Marrowfern", "LabelBold", GOLD, 1.0)],
    [("Made by", "LabelTitle", CYAN, 1.0),
     ("", None, None, 0),
     ("Game design and levels", "LabelBold", GOLD, 0.9), ("Velmora", "Label", WHITE, 1.0),
     ("", None, None, 0),
     ("Engine and tools", "LabelBold", GOLD, 0.9), ("Velmora", "Label", WHITE, 1.0),
     ("", None, None, 0),
     ("Pictures, sounds and music", "LabelBold", GOLD, 0.9), ("Velmora", "Label", WHITE, 1.0),
     ("", None, None, 0),
     ("Testing", "LabelBold", GOLD, 0.9), ("Velmora and Marrowfern", "Label", WHITE, 1.0)],
    [("Built with", "LabelTitle", CYAN, 1.0),
     ("", None, None, 0),
     ("SDL2 and SDL2_mixer  (zlib licence)", "Label", WHITE, 1.0),
     ("libvorbis  (BSD licence)", "Label", WHITE, 1.0),
     ("GLEW  (modified BSD and MIT licences)", "Label", WHITE, 1.0),
     ("GLM  (MIT licence)", "Label", WHITE, 1.0),
     ("JsonCpp  (MIT licence)", "Label", WHITE, 1.0),
     ("SOIL  (public domain)", "Label", WHITE, 1.0),
     ("GoogleTest  (BSD licence)", "Label", WHITE, 1.0),
     ("", None, None, 0),
     ("Python, Pillow, NumPy, SciPy, vorbis-tools", "Label", MUTED, 0.9),
     ("made the pictures and the sounds", "Label", MUTED, 0.9)],
    [("Fonts", "LabelTitle", CYAN, 1.0),
     ("", None, None, 0),
     ("DejaVu Sans and DejaVu Sans Mono", "LabelBold", WHITE, 0.9),
     ("Bitstream Vera licence", "Label", MUTED, 1.0),
     ("JetBrains Mono", "LabelBold", WHITE, 0.9),
     ("Apache licence 2.0", "Label", MUTED, 1.0),
     ("Comfortaa", "LabelBold", WHITE, 0.9),
     ("SIL Open Font Licence 1.1", "Label", MUTED, 1.0),
     ("", None, None, 0),
     ("Thank you for playing!", "LabelTitle", GOLD, 0.8)],
]


def credits_page(a, lines):
    """One page of the credits. The page scrolls up into place, waits and scrolls out; its last
    object stays put, so the page ends with an invisible anchor."""
    s = Screen(a, begin=None)
    y = 350
    for string, archetype, tint, mult in lines:
        if archetype:
            s.text(0, y, string, archetype, tint, mult)
        y -= 100 if archetype == "LabelTitle" else 50
    s.lf.add("PageAnchor", (0, 0))
    return s.json()


def win_screen(a):
    s = Screen(a)
    s.background()
    s.text(0, 450, "Level complete!", "LabelTitle", GOLD)
    s.panel("Panel", (0, 250), scale=(1.55, 0.6))
    # The run's result: the screen writes, centres and colours these texts; these are their looks.
    columns = [(-450, "Time", "WinTime", WHITE), (-150, "Par", "WinPar", CYAN),
               (150, "Best", "WinBest", WHITE), (450, "Score", "WinScore", GOLD)]
    for x, label, name, tint in columns:
        s.text(x, 350, label, "Label", MUTED, 0.8)
        s.lf.add("LabelBold", (x, 300), name=name, scale=(0.9, 0.9), text="", tint=tint)
    s.lf.add("Label", (-150, 250), name="WinParDifference", scale=(0.75, 0.75), text="", tint=WHITE)
    s.lf.add("Label", (150, 250), name="WinBestDifference", scale=(0.75, 0.75), text="", tint=WHITE)
    s.lf.add("LabelBold", (0, 200), name="WinNote", scale=(0.9, 0.9), text="", tint=GOLD)
    s.lf.add("Label", (0, 150), name="WinSplit", scale=(0.8, 0.8), text="", tint=WHITE)
    s.button(0, 0, "Next level", {"type": 18})
    s.button(0, -100, "Play again", goto("GsPrevious"))
    s.button(0, -200, "Level select", goto("GsLevelSelect"))
    s.button(0, -300, "Main menu", state_button(GS_MAIN_MENU))
    s.cursor()
    return s.json()


def lose_screen(a):
    s = Screen(a)
    s.background()
    s.text(0, 300, "You fell apart", "LabelTitle", MAGENTA)
    s.text(0, 200, "Try again from your last checkpoint", "Label", MUTED)
    s.button(0, 50, "Try again", goto("GsPrevious"))
    s.button(0, -50, "Level select", goto("GsLevelSelect"))
    s.button(0, -150, "Main menu", state_button(GS_MAIN_MENU))
    s.cursor()
    return s.json()


def level_select(a):
    s = Screen(a)
    s.background()
    s.text(0, 450, "Level select", "LabelTitle", WHITE)
    s.panel("Panel", (0, -100), scale=(1.3, 0.95))
    # The five texts are written and centred by the screen itself; these are their looks.
    s.lf.add("LabelTitle", (0, 0), name="LevelSelectText", scale=(0.75, 0.75), text="", tint=CYAN)
    s.lf.add("LabelBold", (0, -50), name="LevelSelectNum", scale=(0.8, 0.8), text="", tint=MUTED)
    s.lf.add("LabelBold", (-300, -150), name="LevelSelectTime", scale=(0.9, 0.9), text="", tint=WHITE)
    s.lf.add("LabelBold", (300, -150), name="LevelSelectScore", scale=(0.9, 0.9), text="", tint=GOLD)
    s.lf.add("LabelBold", (0, -150), name="LevelSelectPar", scale=(0.9, 0.9), text="", tint=CYAN)
    s.text(-300, -100, "Best time", "Label", MUTED, 0.8)
    s.text(0, -100, "Par time", "Label", MUTED, 0.8)
    s.text(300, -100, "Best score", "Label", MUTED, 0.8)
    s.lf.add("Label", (-450, -150), name="LevelSelectAssisted", scale=(0.8, 0.8), text="", tint=MAGENTA)
    # What the level cost so far, above the level's panel; written by the screen.
    s.panel("Panel", (0, 300), scale=(1.3, 0.45))
    for i, name in enumerate(["LevelSelectRuns", "LevelSelectTotals", "LevelSelectBestRun"]):
        s.lf.add("Label", (0, 350 - 50 * i), name=name, scale=(0.8, 0.8), text="",
                 tint=WHITE if i == 0 else MUTED)
    # The screen gives the arrows and the play button their actions when it is built.
    s.lf.add("ArrowLeft", (-650, -50), name="ButtonLeft", behavior=state_button(0))
    s.lf.add("ArrowRight", (650, -50), name="ButtonRight", behavior=state_button(0))
    s.lf.add("LabelBold", (-650, -150), name="LevelSelectLeft", text="<", tint=WHITE)
    s.lf.add("LabelBold", (650, -150), name="LevelSelectRight", text=">", tint=WHITE)
    s.button(0, -250, "Play", state_button(0), name="SelectLevelEnter")
    # Shown only for a level with a recorded solution, or a best run of the player's; the screen
    # gives them their actions.
    s.button(-450, -250, "Watch", state_button(0), mult=(0.8, 0.9), name="SelectLevelWatch",
             label_name="SelectLevelWatchLabel")
    s.button(450, -250, "Your best", state_button(0), mult=(0.8, 0.9), name="SelectLevelBest",
             label_name="SelectLevelBestLabel")
    s.button(0, -400, "Main menu", state_button(GS_MAIN_MENU), mult=(0.8, 0.9))
    s.cursor()
    return s.json()


def pause_menu(a):
    s = Screen(a, begin=None, end=OVERLAY_END)
    s.lf.add("MenuDim", (0, 0))
    s.panel("Panel", (0, 0), scale=(1.35, 1.9))
    s.text(0, 350, "Paused", "LabelTitle", WHITE)
    x = -250
    s.button(x, 200, "Resume", {"type": 26})
    s.button(x, 100, "Restart level", {"type": 25})
    s.button(x, 0, "Controls", {"type": 23, "level": "ControlsMenuLevel.json"})
    s.button(x, -100, "Main menu", {"type": 20})
    s.button(x, -200, "Quit game", {"type": 11}, archetype="ButtonMagenta")
    x = 250
    for i, (label, bar) in enumerate([("Music", "MusicSlider"), ("Effects", "SfxSlider")]):
        y = 200 - 200 * i
        s.text(x, y, label, "LabelBold", CYAN)
        s.lf.add("Slider", (x, y - 50), name=bar, scale=(0.9, 1),
                 behavior={"type": 24, "HandleName": bar + "Handle"})
        s.lf.add("SliderHandle", (x, y - 50), name=bar + "Handle")
    s.text(0, -350, "ESC closes this menu", "Label", MUTED, 0.8)
    return s.json()


def controls_menu(a):
    s = Screen(a, begin=None, end=OVERLAY_END)
    s.lf.add("MenuDim", (0, 0))
    # Tall enough that the back button sits inside the rim, below the last row.
    s.panel("Panel", (0, 0), scale=(1.35, 2.2))
    s.text(0, 400, "Controls", "LabelTitle", WHITE)
    s.text(0, 350, "click a key cap, then press the new key or pad button", "Label", MUTED, 0.7)
    controls_rows(s, 0, 250)
    s.button(-250, -450, "Back", {"type": 26}, mult=(0.8, 0.8))
    # The game writes the setting into the label.
    s.button(250, -450, "Pad aim: free", {"type": 40}, mult=(0.8, 0.8), label_mult=0.8,
             label_name="PadSnap_Label")
    return s.json()


def remap_prompt(a):
    s = Screen(a, begin=None, end=OVERLAY_END)
    s.lf.add("RemapDim", (0, 0))
    s.panel("RemapPanel", (0, 0), scale=(1.25, 1))
    s.text(0, 50, "Press a key, a mouse button or a pad button", "RemapText", WHITE, 0.75)
    s.text(0, -50, "One that is already in use is refused", "RemapText", MUTED, 0.65)
    return s.json()


def quit_confirmation(a):
    s = Screen(a, begin=None, end=OVERLAY_END)
    inert = state_button(0)  # replaced by the window's own actions when it opens
    # The shade, the face and the panel carry the window's name, so closing the window removes them.
    s.lf.add("ConfirmDim", (0, 0), name="ConfirmationWindow")
    s.panel("ConfirmPanel", (0, 0), name="ConfirmationWindow")
    s.text(0, 100, "Are you sure?", "ConfirmText", WHITE, name="ConfirmationText")
    x, word = text_origin(-150, "Yes", s.glyph("ConfirmButton"))
    s.lf.add("ConfirmButton", (x, -100), name="ConfirmationYes", text=word, tint=CYAN, behavior=inert)
    x, word = text_origin(150, "No", s.glyph("ConfirmButton"))
    s.lf.add("ConfirmButton", (x, -100), name="ConfirmationNo", text=word, tint=MAGENTA, behavior=inert)
    s.lf.add("ConfirmButton", (300, 150), name="ConfirmationX", scale=(0.8, 0.8), text="X",
             tint=MUTED, behavior=inert)
    return s.json()


def build(archetypes):
    """File name -> level JSON for every screen except the presentation and test rooms, which
    are built from sources like the campaign."""
    files = {
        "SplashScreenLevel.json": splash(archetypes),
        "MainMenuLevel.json": main_menu(archetypes),
        "OptionsScreenLevel.json": options(archetypes),
        "AssistScreenLevel.json": assist(archetypes),
        "DisplayOptionsLevel.json": display_options(archetypes),
        "CreditsScreenLevel.json": credits_frame(archetypes),
        "WinScreenLevel.json": win_screen(archetypes),
        "LoseScreenLevel.json": lose_screen(archetypes),
        "LevelSelectLevel.json": level_select(archetypes),
        "PauseMenuLevel.json": pause_menu(archetypes),
        "ControlsMenuLevel.json": controls_menu(archetypes),
        "remapLevel.json": remap_prompt(archetypes),
        "UI_QuitLevel.json": quit_confirmation(archetypes),
    }
    for i, page in enumerate(CREDITS_PAGES):
        files["CreditsScreen%dLevel.json" % i] = credits_page(archetypes, page)
    return files
