"""The limited palette every image draws from: a dark ink for outlines and
three or four shades for each material."""

INK = (20, 20, 36)
WHITE = (248, 248, 240)
BLACK = (8, 8, 16)

SKY = (176, 224, 240)
WATER = (16, 96, 176)
WATER_L = (96, 168, 224)

BRICK_L = (236, 124, 92)
BRICK = (196, 64, 44)
BRICK_D = (128, 32, 32)
MORTAR = (84, 24, 28)

RUBBER_L = (140, 188, 252)
RUBBER = (52, 100, 212)
RUBBER_D = (24, 44, 124)

STEEL_W = (244, 248, 252)
STEEL_L = (196, 204, 216)
STEEL = (136, 144, 160)
STEEL_D = (76, 80, 96)

GOLD_L = (255, 238, 132)
GOLD = (242, 184, 32)
GOLD_D = (164, 96, 16)

GREY_L = (184, 184, 192)
GREY = (132, 132, 144)
GREY_D = (84, 84, 96)

BALL_L = (255, 150, 128)
BALL = (226, 46, 40)
BALL_D = (132, 16, 26)

GREEN_L = (156, 232, 112)
GREEN = (60, 172, 64)
GREEN_D = (24, 96, 44)

PURPLE_L = (214, 156, 244)
PURPLE = (140, 72, 204)
PURPLE_D = (72, 32, 124)

ORANGE_L = (255, 214, 104)
ORANGE = (242, 140, 30)
ORANGE_D = (150, 70, 16)

GEM_L = (208, 255, 250)
GEM = (60, 212, 200)
GEM_D = (20, 112, 124)

# The handset's plastic and screen.
CASE_L = (96, 104, 120)
CASE = (60, 66, 80)
CASE_D = (36, 40, 52)
KEY_L = (232, 232, 224)
KEY = (196, 198, 192)
KEY_D = (136, 138, 136)
LCD = (152, 184, 120)
