"""Every archetype of the game, one entry per "<Name>Object.json" under Assets/Objects/.

Sizes follow the level grid: a tile is 50 x 50 world units, the player is 72 x 96 (its collider is
48 x 96, narrower than the picture), and things that stand on the ground are 50, 100 or 150 units
tall so that their centres sit on grid points (ground tops lie at 25 + 50k). Render layers: larger
values are drawn first, so the background (50) is at the back and the cursor (-10) in front of
everything but the level transitions (-20).
"""

FONT_CELLS = {"cnum": 94, "cols": 13}  # every font sheet: 13 columns, 94 glyphs from the space

# Colours of the glowing look: dark faces, bright edges.
TEAL_EDGE = [0.0, 0.85, 0.8]
GROUND_FACE = [0.035, 0.09, 0.12]


def texture(name, dim=None, delay=0.0, alpha=1.0, bloom=False):
    sprite = {"alpha": alpha, "bloom": bloom, "fillType": "Texture", "texture": {"name": name}}
    if dim:
        sprite["texture"]["dim"] = list(dim)
        sprite["Animation"] = {"delay": delay}
    return sprite


def color(face, edge, mode=0, edge_width=1.0, bevel=False, alpha=1.0, bloom=False):
    return {"alpha": alpha, "bevel": bevel, "bloom": bloom, "fillType": "Color",
            "color": {"face": list(face), "edge": list(edge), "mode": mode, "edgeWidth": edge_width}}


def text(string, font="Regular", alpha=1.0, bloom=False):
    return {"alpha": alpha, "bloom": bloom, "fillType": "Text",
            "text": dict({"name": string, "font": font}, **FONT_CELLS)}


def transform(scale, hud=False, rot=0.0):
    t = {"rot": rot, "scale": list(scale)}
    if hud:
        t["isHUD"] = True
    return t


def particles(**keys):
    """A "Particles" block; textures and colours are given as lists and counted here."""
    block = {}
    order = ["shape", "count", "emit", "trailLength", "cycle", "lifetime", "delay", "scale",
             "growth", "degreeOffset"]
    for key in order:
        if key in keys:
            block[key] = keys.pop(key)
    textures = keys.pop("Textures", [])
    if textures:
        block["T_numTextures"] = len(textures)
        block["Textures"] = textures
    colors = keys.pop("Colors", [])
    if colors:
        block["C_numColors"] = len(colors)
        block["Colors"] = colors
    for key in ["Random", "RSpeed", "Direction", "vortexIntensity", "shapeOffset", "positionOffset"]:
        if key in keys:
            block[key] = keys.pop(key)
    if keys:
        raise KeyError("unknown particle keys %s" % sorted(keys))
    return block


def archetype(name, scale=None, hud=False, sprites=(), behavior=None, physics=None, collider=None,
              particle_block=None, sound=False, layer=None):
    a = {"_Name": name}
    if scale is not None:
        a["Transform"] = transform(scale, hud)
    if sprites:
        a["SpriteNum"] = len(sprites)
        a["Sprite"] = list(sprites)
    if behavior is not None:
        a["Behavior"] = behavior
    if physics is not None:
        a["Physics"] = {"mass": physics[0], "isGrav": physics[1]}
    if collider is not None:
        a["Collider"] = {"isGhost": collider == "ghost", "isStatic": True if collider != "body" else False,
                         "shape": "Box"}
    if particle_block is not None:
        a["Particles"] = particle_block
    if sound:
        a["SoundEmitter"] = {}
    if layer is not None:
        a["RenderLayer"] = layer
    return a


def perms(cut=False, copy=False, paste=False, limit=1):
    return {"canCut": cut, "canCopy": copy, "canPaste": paste, "Limit": limit}


def block_behavior(**p):
    return dict({"type": 2}, **perms(**p))


def burst(textures, count, speed, life, scale, growth=-20.0, cycle=0.1):
    """A trigger-only spray in every direction."""
    return particles(shape="Point", count=count, emit=True, cycle=cycle, lifetime=life, delay=0.0,
                     scale=scale, growth=growth, Textures=textures, Random=True, RSpeed=speed)


def build():
    """All archetypes, in a stable order: name -> archetype dict."""
    out = []
    add = out.append

    # --- The player and the cut/copy/paste machinery -------------------------------------------
    add(archetype(
        "PLAYER", scale=[72, 96],
        sprites=[texture("Player_Run.png", [2, 4], 0.07),
                 texture("Player_Death.png", [2, 4], 0.09),
                 texture("Player_Stand.png", [1, 4], 0.3)],
        # Runs at 300 units a second and jumps at 560: with gravity 800 a jump rises about 190
        # units (three tiles and a bit) and carries the player about 420 units across.
        behavior={"type": 6, "Velocity": [300, 560], "Health": 10},
        physics=(1, True), collider="body",
        particle_block=particles(shape="Point", count=10, emit=True, cycle=0.08, lifetime=0.45,
                                 delay=0.0, scale=14, growth=-22, degreeOffset=150,
                                 Colors=[[0.8, 0.9, 1.0]], Direction=[0, 70]),
        sound=True, layer=2))
    add(archetype("CURSOR", scale=[48, 48], sprites=[texture("Cursor.png")],
                  behavior={"type": -3}, collider="ghost", sound=True, layer=-10))
    add(archetype("FRAME", scale=[50, 50], sprites=[texture("Frame.png", alpha=0.0, bloom=True)],
                  behavior={"type": -1}, layer=1))
    add(archetype("Highlight", scale=[50, 50], sprites=[texture("Highlight.png", alpha=0.55)],
                  layer=1.5))
    add(archetype("WHITE_CUBE", scale=[250, 125], hud=True, sprites=[texture("Clipboard.png")],
                  behavior={"type": -2}, layer=0))
    # The hover text made by the cursor, and the "+10" of the coins.
    add(archetype("Text", scale=[25, 25], sprites=[text("", "Regular")], collider="ghost",
                  layer=-1.9))
    # The two bars that slide in while someone speaks. They move by their velocity, so they
    # have Physics without gravity, and no collider.
    add(archetype("Color", scale=[1920, 320], hud=True,
                  sprites=[color([0.01, 0.02, 0.04], [0.0, 0.6, 0.6], mode=0, edge_width=2, alpha=0.88)],
                  physics=(1, False), layer=0.5))
    add(archetype("Speaker", scale=[22, 28], sprites=[text("", "Mono")],
                  behavior={"type": 30}, layer=-0.5))
    add(archetype("ScoreText", scale=[26, 34], hud=True, sprites=[text("Score: 0", "Bold")],
                  layer=-0.4))
    add(archetype("Background", scale=[1920, 1024], hud=True,
                  sprites=[texture("Background_%d.png" % i) for i in range(4)], layer=50))

    add(archetype("F_CutParticle", scale=[10, 10], particle_block=burst(
        ["Particle_Tile_Magenta.png", "Particle_Shard_Magenta.png", "Particle_Spark_Magenta.png"],
        22, 260, 0.5, 16), layer=1))
    add(archetype("F_CopyParticle", scale=[10, 10], particle_block=burst(
        ["Particle_Tile_Gold.png", "Particle_Star_Gold.png", "Particle_Spark_Gold.png"],
        22, 220, 0.55, 16), layer=1))
    add(archetype("F_PasteParticle", scale=[10, 10], particle_block=burst(
        ["Particle_Tile_Cyan.png", "Particle_Spark_Cyan.png", "Particle_Ring_Cyan.png"],
        18, 180, 0.45, 18), layer=1))
    add(archetype("F_DragParticle", scale=[10, 10], particle_block=particles(
        shape="Point", count=2, emit=True, cycle=0.05, lifetime=0.35, delay=0.0, scale=9,
        growth=-22, Colors=[[0.0, 1.0, 0.86]], Random=True, RSpeed=40), layer=1))

    # --- Level geometry ------------------------------------------------------------------------
    add(archetype("GROUND", scale=[50, 50],
                  sprites=[color(GROUND_FACE, TEAL_EDGE, mode=0, edge_width=3, bloom=True)],
                  behavior=block_behavior(), physics=(0, False), collider="solid", layer=3))
    add(archetype("StaticCutOnly", scale=[50, 50], sprites=[texture("Block_Magenta.png", bloom=True)],
                  behavior=block_behavior(cut=True), physics=(0, False), collider="solid", layer=3))
    add(archetype("Block", scale=[50, 50], sprites=[texture("Block.png", bloom=True)],
                  behavior=block_behavior(cut=True, copy=True, paste=True, limit=1),
                  physics=(0, False), collider="solid", layer=3))
    add(archetype("CopyBlock", scale=[50, 50], sprites=[texture("Block_Gold.png", bloom=True)],
                  behavior=block_behavior(copy=True, paste=True, limit=3),
                  physics=(0, False), collider="solid", layer=3))
    add(archetype("Box", scale=[50, 50], sprites=[texture("Box.png")],
                  behavior=block_behavior(cut=True, copy=True, paste=True, limit=1),
                  physics=(1, True), collider="body",
                  particle_block=particles(shape="Horz_Line", count=3, emit=True, cycle=0.05,
                                           lifetime=0.3, delay=0.0, scale=9, growth=-18,
                                           degreeOffset=90, Textures=["Particle_Dust.png"],
                                           Direction=[0, 30], shapeOffset=50,
                                           positionOffset=[0, -25]),
                  layer=3))
    add(archetype("Platform", scale=[150, 50], sprites=[texture("Platform.png", bloom=True)],
                  behavior=block_behavior(copy=True, paste=True, limit=1),
                  physics=(0, False), collider="solid", layer=3))
    add(archetype("WordBlock", scale=[40, 50], sprites=[text("STEP", "Bold", bloom=True)],
                  behavior=block_behavior(copy=True, paste=True, limit=2),
                  physics=(0, False), collider="solid", layer=3))
    # A moving platform is a static body with mass: the ground would push it, and it carries
    # whatever stands on it. Its route comes from the level; a pasted or spawned one goes to the
    # origin and waits there.
    add(archetype("MovingPlatform", scale=[150, 50], sprites=[texture("Platform_Moving.png", bloom=True)],
                  behavior={"type": 1, "Size": 1, "onContact": False, "Speeds": [1],
                            "Durations": [0], "Positions": [[0, 0]]},
                  physics=(1, False), collider="solid",
                  particle_block=particles(shape="Horz_Line", count=2, emit=True, cycle=0.05,
                                           lifetime=0.3, delay=0.0, scale=8, growth=-20,
                                           degreeOffset=60, Textures=["Particle_Spark_Cyan.png"],
                                           Direction=[0, -40], shapeOffset=120,
                                           positionOffset=[0, -25]),
                  layer=3))
    add(archetype("TimedPlatform", scale=[150, 50], sprites=[texture("Platform_Timed.png", bloom=True)],
                  behavior=dict({"type": 4, "Time": 1.2}, **perms()),
                  physics=(0, False), collider="solid", layer=3))
    add(archetype("FadePlatform", scale=[150, 50],
                  sprites=[color([0.25, 0.08, 0.45], [0.85, 0.45, 1.0], mode=0, edge_width=3,
                                 bevel=True, bloom=True)],
                  behavior=dict({"type": 3, "Offset": 0, "Time": 2}, **perms()),
                  physics=(0, False), collider="solid", layer=3))

    # --- Hazards ---------------------------------------------------------------------------
    # Spikes are ghosts: the player sinks onto the ground beneath them (from which it can jump
    # away) and is hurt by 3 at every contact check while not already hurting.
    add(archetype("Spikes", scale=[50, 50], sprites=[texture("Spike.png", bloom=True)],
                  behavior={"type": 7}, physics=(0, False), collider="ghost", layer=2.8))
    add(archetype("Fire", scale=[60, 60], sprites=[texture("Fire.png", [2, 4], 0.07, bloom=True)],
                  behavior={"type": 7}, physics=(1, False), collider="ghost",
                  particle_block=particles(shape="Point", count=8, emit=False, cycle=0.5,
                                           lifetime=0.5, delay=0.0, scale=9, growth=-14,
                                           Textures=["Particle_Ember.png"], Random=True, RSpeed=45),
                  layer=2.8))
    # Lava kills on touch. "DeathZone" is the same without a picture: every level has one named
    # "Death" below its lowest floor, which also plays the lose sequence.
    lose_burst = burst(["Particle_Shard_Cyan.png", "Particle_Shard_Magenta.png", "Particle_Glow.png"],
                       30, 260, 1.0, 18, growth=-12, cycle=0.4)
    add(archetype("Lava", scale=[50, 50],
                  sprites=[color([0.75, 0.12, 0.05], [1.0, 0.55, 0.1], mode=0, edge_width=2, bloom=True)],
                  behavior={"type": 13}, physics=(0, False), collider="ghost",
                  particle_block=particles(shape="Horz_Line", count=4, emit=False, cycle=1.0,
                                           lifetime=1.1, delay=0.2, scale=10, growth=-7,
                                           degreeOffset=40, Textures=["Particle_Ember.png"],
                                           Direction=[0, 70], shapeOffset=50,
                                           positionOffset=[0, 20]),
                  layer=2.7))
    add(archetype("DeathZone", scale=[50, 50],
                  sprites=[color([0.2, 0.0, 0.05], [0.5, 0.0, 0.1], mode=1, alpha=0.0)],
                  behavior={"type": 13}, physics=(0, False), collider="ghost", particle_block=lose_burst, layer=2.7))

    # --- Goals, pickups, checkpoints -----------------------------------------------------------
    add(archetype("Coin", scale=[50, 50], sprites=[texture("Coin.png", [1, 8], 0.08, bloom=True)],
                  behavior={"type": 22, "Score": 10}, collider="ghost",
                  particle_block=burst(["Particle_Star_Gold.png", "Particle_Spark_Gold.png"],
                                       12, 220, 0.5, 12, growth=-18),
                  layer=2.5))
    add(archetype("CheckPoint", scale=[112, 150],
                  sprites=[texture("CheckPoint_Reached.png", [1, 6], 0.12),
                           texture("CheckPoint_Reaching.png", [2, 4], 0.07),
                           texture("CheckPoint_Untouched.png", [1, 4], 0.25)],
                  behavior={"type": 14}, collider="ghost",
                  particle_block=particles(shape="Vert_Line", count=24, emit=True, cycle=0.3,
                                           lifetime=0.9, delay=0.0, scale=16, growth=-12,
                                           degreeOffset=40,
                                           Textures=["Particle_Spark_Green.png", "Particle_Star_White.png"],
                                           Direction=[0, 120], shapeOffset=120),
                  layer=2.5))
    add(archetype("WinTrigger", scale=[100, 150], sprites=[texture("Goal.png", [2, 4], 0.1, bloom=True)],
                  behavior={"type": 12, "level": ""}, collider="ghost",
                  particle_block=burst(["Particle_Star_Gold.png", "Particle_Star_White.png",
                                        "Particle_Spark_Cyan.png"], 40, 160, 1.2, 18, growth=-10,
                                       cycle=1.0),
                  layer=2.5))
    add(archetype("Victory_Particles", scale=[10, 10], particle_block=burst(
        ["Particle_Star_Gold.png", "Particle_Star_Cyan.png", "Particle_Spark_Magenta.png",
         "Particle_Spark_Green.png"], 60, 300, 2.0, 20, growth=-8, cycle=1.5), layer=1))
    # A springboard is a ghost: a solid one would stop a landing before it could throw back.
    add(archetype("Springboard", scale=[100, 50], sprites=[texture("Springboard.png", [1, 4], 0.12, bloom=True)],
                  behavior={"type": 16, "MaxStrength": 9, "Strength": 1.5},
                  physics=(0, False), collider="ghost",
                  particle_block=particles(shape="Point", count=10, emit=True, cycle=0.1,
                                           lifetime=0.4, delay=0.0, scale=10, growth=-15,
                                           degreeOffset=70, Textures=["Particle_Spark_Magenta.png"],
                                           Direction=[0, 300]),
                  layer=2.9))

    # --- Zones: invisible ghost boxes that react to the player ---------------------------------
    add(archetype("CameraZone", scale=[50, 50],
                  behavior={"type": 5, "Position": {"pos": [0, 0], "lerp": 0, "mode": 2},
                            "Scale": {"scale": [1, 1], "lerp": 0, "mode": 2},
                            "Rotation": {"rot": 0, "lerp": 0, "mode": 2}, "Release": False},
                  physics=(0, False), collider="ghost", layer=4))
    add(archetype("Trigger", scale=[50, 50],
                  behavior=dict({"type": 21, "Trigger_Type": 0, "Target": "", "Time": 0,
                                 "Destroy": 1}, **perms()),
                  physics=(0, False), collider="ghost", layer=4))
    # The owner of a tutorial card: the card shows above it while the player stands in it.
    add(archetype("CardZone", scale=[50, 50], behavior={"type": 31, "Filename": "CardBlank"},
                  physics=(0, False), collider="ghost", layer=4))
    add(archetype("CardBlank", scale=[24, 30], sprites=[text("", "Bold")], layer=2.98))
    add(archetype("Sign", scale=[75, 100], sprites=[texture("Sign.png")], layer=4))
    add(archetype("WorldText", scale=[30, 40], sprites=[text("", "Bold", bloom=True)], layer=4))
    # The developer level's walking, fire-throwing cube.
    add(archetype("GreenCube", scale=[100, 100], sprites=[texture("Block_Green.png", bloom=True)],
                  physics=(1, True), collider="body", layer=2.6))

    # --- Interface: everything here is HUD, so it also works in the overlays of a level --------
    def button(name, picture, scale, behavior, layer=-1.1):
        add(archetype(name, scale=scale, hud=True, sprites=[texture(picture)], behavior=behavior,
                      physics=(0, False), collider="ghost", layer=layer))

    button("Button", "Button.png", [400, 84], {"type": 8, "Level": "GsPrevious"})
    button("ButtonMagenta", "Button_Magenta.png", [400, 84], {"type": 8, "Level": "GsPrevious"})
    button("ButtonWide", "Button_Wide.png", [560, 84], {"type": 8, "Level": "GsPrevious"})
    button("ArrowLeft", "Arrow_Left.png", [100, 100], {"type": 8, "Level": "GsPrevious"})
    button("ArrowRight", "Arrow_Right.png", [100, 100], {"type": 8, "Level": "GsPrevious"})
    # The wide key cap behind a key label; clicking it asks for a new key.
    button("KeyCapButton", "KeyCap_Wide.png", [160, 80], {"type": 28, "Button_Type": 0})
    add(archetype("KeyCap", scale=[160, 80], hud=True, sprites=[texture("KeyCap_Wide.png")], layer=-1.1))
    # A key label shows the binding: entry 1 the right mouse button, 2 the left one, 3 a key.
    add(archetype("KeyLabel", scale=[36, 54], hud=True,
                  sprites=[texture("Mouse.png"), texture("Mouse_Right.png"), texture("Mouse_Left.png"),
                           text("?", "Bold")], layer=-1.25))
    add(archetype("Slider", scale=[420, 50], hud=True, sprites=[texture("Slider_Bar.png")],
                  behavior={"type": 24, "HandleName": "MusicSliderHandle"}, physics=(0, False), collider="ghost",
                  layer=-1.1))
    add(archetype("SliderHandle", scale=[36, 48], hud=True, sprites=[texture("Slider_Handle.png")],
                  layer=-1.2))
    add(archetype("Panel", scale=[800, 450], hud=True, sprites=[texture("Panel.png", alpha=0.94)],
                  layer=-1.0))
    add(archetype("Label", scale=[22, 30], hud=True, sprites=[text("", "Regular")], layer=-1.3))
    add(archetype("LabelBold", scale=[26, 36], hud=True, sprites=[text("", "Bold")], layer=-1.3))
    add(archetype("LabelTitle", scale=[52, 64], hud=True, sprites=[text("", "Title", bloom=True)],
                  layer=-1.3))
    add(archetype("TitleLogo", scale=[960, 240], hud=True, sprites=[texture("Tessel_Title.png", bloom=True)],
                  layer=-1.0))
    add(archetype("Velmora_Logo", scale=[1024, 512], hud=True, sprites=[texture("Velmora_Logo.png")],
                  layer=1))
    add(archetype("Marrowfern_Logo", scale=[1024, 512], hud=True, sprites=[texture("Marrowfern_Logo.png")],
                  layer=1))
    # The last object of a credits page stays where it is; this one shows nothing.
    add(archetype("PageAnchor", scale=[10, 10], hud=True, layer=10))

    # The confirmation window: exactly five objects, named as the buttons expect; its buttons
    # are words, so that closing it removes their labels too.
    add(archetype("ConfirmPanel", scale=[760, 400], hud=True, sprites=[texture("Panel.png", alpha=0.97)],
                  layer=-3.0))
    add(archetype("ConfirmText", scale=[30, 40], hud=True, sprites=[text("Are you sure?", "Bold")],
                  layer=-3.2))
    add(archetype("ConfirmButton", scale=[34, 46], hud=True, sprites=[text("Yes", "Bold", bloom=True)],
                  behavior={"type": 8, "Level": "GsPrevious"}, physics=(0, False), collider="ghost",
                  layer=-3.2))
    # Opaque faces under the panel pictures, a little inside their rims and cut corners. A panel
    # picture alone lets the level behind show through, and where that is a glowing block the
    # glow pass paints the block's mask over the panel; a face of full alpha clears the mask.
    for back_name, scale, face, back_layer in (
            ("PanelBacking", [780, 430], [0.047, 0.063, 0.133], -0.95),
            ("RemapBacking", [720, 260], [0.055, 0.078, 0.141], -2.48),
            ("ConfirmBacking", [740, 380], [0.047, 0.063, 0.133], -2.95)):
        add(archetype(back_name, scale=scale, hud=True,
                      sprites=[color(face, face, mode=1, bevel=True)], layer=back_layer))
    # Screen-wide shades behind an overlay: what lies under a modal window steps back. One per
    # overlay depth, just behind that overlay's panel; no collider, so the cursor passes them.
    for dim_name, dim_layer in (("MenuDim", -0.9), ("RemapDim", -2.45), ("ConfirmDim", -2.9)):
        add(archetype(dim_name, scale=[2000, 1100], hud=True,
                      sprites=[color([0.0, 0.0, 0.0], [0.0, 0.0, 0.0], mode=1, alpha=0.55)], layer=dim_layer))
    add(archetype("RemapPanel", scale=[760, 300], hud=True, sprites=[texture("Card.png", alpha=0.97)],
                  layer=-2.5))
    add(archetype("RemapText", scale=[26, 36], hud=True, sprites=[text("", "Bold")], layer=-2.6))

    return {a["_Name"]: a for a in out}


def card(name, lines):
    """The archetype of one tutorial card: a few lines of bold text."""
    return archetype(name, scale=[24, 30], sprites=[text("\n".join(lines), "Bold")], layer=2.98)
