"""What the race measurements share: seed lists from the command line and the HUD's race times."""


def number_list(text):
    """"1-5,8" -> [1, 2, 3, 4, 5, 8]."""
    out = []
    for part in text.split(","):
        low, _, high = part.partition("-")
        out += list(range(int(low), int(high or low) + 1))
    return out


def parse_race_time(text):
    """A race time as the game prints it ("MM:SS:hh", quoted or not) in seconds; None for "--:--:--"."""
    parts = text.strip('"').split(":")
    if len(parts) != 3 or not all(p.isdigit() for p in parts):
        return None  # "--:--:--", or nothing read
    minutes, seconds, hundredths = (int(part) for part in parts)
    return minutes * 60 + seconds + hundredths / 100.0
