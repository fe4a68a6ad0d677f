"""A tiny anti-aliased rasteriser for the board's placeholder art: shapes are signed distance
functions in output pixels (negative inside), painted into a supersampled RGBA buffer and
box-filtered down. Only the standard library: PNGs are written with zlib and struct."""

import hashlib
import json
import math
import os
import random
import struct
import sys
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def hex_rgb(text, a=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255.0, int(text[2:4], 16) / 255.0, int(text[4:6], 16) / 255.0, a)


def mix(c1, c2, t):
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(4))


def shade(c, amount):
    """Lighter for a positive amount, darker for a negative one; alpha kept."""
    if amount >= 0:
        return (c[0] + (1 - c[0]) * amount, c[1] + (1 - c[1]) * amount, c[2] + (1 - c[2]) * amount, c[3])
    k = 1 + amount
    return (c[0] * k, c[1] * k, c[2] * k, c[3])


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


# ------------------------------------------------------------------ signed distances

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    m = min(rx, ry)

    def f(x, y):
        dx, dy = (x - cx) / rx, (y - cy) / ry
        return (math.hypot(dx, dy) - 1.0) * m

    return f


def box(cx, cy, hw, hh, r=0.0):
    def f(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r

    return f


def segment(x1, y1, x2, y2, r):
    def f(x, y):
        px, py = x - x1, y - y1
        bx, by = x2 - x1, y2 - y1
        h = clamp((px * bx + py * by) / (bx * bx + by * by or 1.0))
        return math.hypot(px - bx * h, py - by * h) - r

    return f


def polygon(points):
    n = len(points)

    def f(x, y):
        d = (x - points[0][0]) ** 2 + (y - points[0][1]) ** 2
        s = 1.0
        j = n - 1
        for i in range(n):
            ex, ey = points[j][0] - points[i][0], points[j][1] - points[i][1]
            wx, wy = x - points[i][0], y - points[i][1]
            h = clamp((wx * ex + wy * ey) / (ex * ex + ey * ey or 1.0))
            bx, by = wx - ex * h, wy - ey * h
            d = min(d, bx * bx + by * by)
            c1 = y >= points[i][1]
            c2 = y < points[j][1]
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)

    return f


def regular(cx, cy, r, sides, start_deg=-90.0):
    return [(cx + r * math.cos(math.radians(start_deg + 360.0 * k / sides)),
             cy + r * math.sin(math.radians(start_deg + 360.0 * k / sides))) for k in range(sides)]


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def intersect(*fs):
    return lambda x, y: max(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def ring(cx, cy, r, width):
    c = circle(cx, cy, r)
    return lambda x, y: abs(c(x, y)) - width / 2.0


def grow(f, amount):
    return lambda x, y: f(x, y) - amount


# ------------------------------------------------------------------ canvas

class Canvas:
    """Straight-alpha RGBA floats at ss times the output size."""

    def __init__(self, width, height, ss=4, fill=(0, 0, 0, 0)):
        self.width, self.height, self.ss = width, height, ss
        self.W, self.H = width * ss, height * ss
        n = self.W * self.H
        self.r = [fill[0]] * n
        self.g = [fill[1]] * n
        self.b = [fill[2]] * n
        self.a = [fill[3]] * n

    def paint(self, sdf, color, bbox=None, opacity=1.0):
        """Paints where sdf < 0 with a colour or a colour function of (x, y)."""
        ss = self.ss
        if bbox is None:
            x0, y0, x1, y1 = 0, 0, self.W, self.H
        else:
            x0 = max(0, int(math.floor(bbox[0] * ss)))
            y0 = max(0, int(math.floor(bbox[1] * ss)))
            x1 = min(self.W, int(math.ceil(bbox[2] * ss)))
            y1 = min(self.H, int(math.ceil(bbox[3] * ss)))
        inv = 1.0 / ss
        call = callable(color)
        R, G, B, A = self.r, self.g, self.b, self.a
        for j in range(y0, y1):
            y = (j + 0.5) * inv
            row = j * self.W
            for i in range(x0, x1):
                x = (i + 0.5) * inv
                if sdf(x, y) >= 0:
                    continue
                c = color(x, y) if call else color
                sa = c[3] * opacity
                if sa <= 0:
                    continue
                k = row + i
                da = A[k]
                oa = sa + da * (1 - sa)
                if oa <= 0:
                    continue
                t = da * (1 - sa)
                R[k] = (c[0] * sa + R[k] * t) / oa
                G[k] = (c[1] * sa + G[k] * t) / oa
                B[k] = (c[2] * sa + B[k] * t) / oa
                A[k] = oa

    def shape(self, sdf, fill, outline=None, width=2.0, bbox=None):
        """A filled shape with a dark outline of the given width around it."""
        if outline is not None:
            self.paint(grow(sdf, width), outline, bbox)
        self.paint(sdf, fill, bbox)

    def pixels(self):
        """Box-filtered 8-bit RGBA rows of the output size (computed once; paint no more after)."""
        if getattr(self, "_rows", None) is not None:
            return self._rows
        self._rows = self._downsample()
        return self._rows

    def _downsample(self):
        ss, W = self.ss, self.W
        n = ss * ss
        rows = []
        for y in range(self.height):
            row = bytearray()
            for x in range(self.width):
                pr = pg = pb = pa = 0.0
                for j in range(y * ss, y * ss + ss):
                    base = j * W + x * ss
                    for i in range(base, base + ss):
                        a = self.a[i]
                        pa += a
                        pr += self.r[i] * a
                        pg += self.g[i] * a
                        pb += self.b[i] * a
                if pa > 0:
                    r, g, b = pr / pa, pg / pa, pb / pa
                else:
                    r = g = b = 0.0
                row += bytes((int(clamp(r) * 255 + 0.5), int(clamp(g) * 255 + 0.5), int(clamp(b) * 255 + 0.5),
                              int(clamp(pa / n) * 255 + 0.5)))
            rows.append(bytes(row))
        return rows


class Image:
    """Plain 8-bit RGBA rows, for sheets assembled from canvases."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [bytearray(width * 4) for _ in range(height)]

    def blit(self, rows, x, y):
        for j, src in enumerate(rows):
            self.rows[y + j][x * 4:x * 4 + len(src)] = src


def grid_frames(name, columns, rows, cell):
    """The atlas frames of a sheet of square cells, numbered row by row: ("name_<n>", x, y, w, h)."""
    return [("%s_%d" % (name, n), (n % columns) * cell, (n // columns) * cell, cell, cell)
            for n in range(columns * rows)]


def rows_of(width, height, pixel):
    """PNG rows of a picture given as pixel(x, y) -> (r, g, b, a) in [0, 1], sampled at the
    pixel centres."""
    rows = []
    for y in range(height):
        row = bytearray(width * 4)
        for x in range(width):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            row[x * 4:x * 4 + 4] = bytes((int(round(clamp(r) * 255)), int(round(clamp(g) * 255)),
                                          int(round(clamp(b) * 255)), int(round(clamp(a) * 255))))
        rows.append(row)
    return rows


def png_bytes(width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    return png


def write_png(path, width, height, rows):
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, rows))


_PENDING = []


def _png_at(index):
    return png_bytes(*_PENDING[index][1]())


def draw_all(pictures):
    """The PNG bytes of every picture, in order, drawn side by side by forked workers (the
    drawings are closures, so the workers inherit them rather than receive them); one by one
    where the machine cannot fork."""
    global _PENDING
    _PENDING = list(pictures.items())
    try:
        import multiprocessing
        context = multiprocessing.get_context("fork")
        with context.Pool(max(1, min(len(_PENDING), os.cpu_count() or 1))) as pool:
            return pool.map(_png_at, range(len(_PENDING)))
    except (ImportError, OSError, ValueError):
        return [_png_at(i) for i in range(len(_PENDING))]


# What each tool drew last: per picture, the digest of the PNG written and of the drawing
# tools' sources it was drawn with. A check whose sources and shipped files both still match
# has nothing to redraw; any other check draws everything again.
STAMPS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "drawn")


def _sources_digest():
    """The digest of every module of this folder the tool has loaded (its own script too)."""
    here = os.path.dirname(os.path.abspath(__file__))
    files = set()
    for module in list(sys.modules.values()):
        path = getattr(module, "__file__", None)
        if path and os.path.dirname(os.path.abspath(path)) == here and path.endswith(".py"):
            files.add(os.path.abspath(path))
    digest = hashlib.sha256()
    for path in sorted(files):
        with open(path, "rb") as f:
            digest.update(os.path.basename(path).encode() + b"\0" + hashlib.sha256(f.read()).digest())
    return digest.hexdigest()


def _file_digest(path):
    try:
        with open(path, "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()
    except OSError:
        return None


def _stamp_path(tool):
    return os.path.join(STAMPS, (tool[:-3] if tool.endswith(".py") else tool) + ".json")


def _read_stamp(tool):
    try:
        with open(_stamp_path(tool)) as f:
            stamp = json.load(f)
        return stamp if isinstance(stamp, dict) else {}
    except (OSError, ValueError):
        return {}


def write_or_check(pictures, folder_of, tool, check):
    """Draws every picture (name -> () -> (w, h, rows)) into folder_of(name)/name.png, or with
    check only compares what is shipped with what would be drawn; returns the exit code."""
    sources = _sources_digest()
    stamp = _read_stamp(tool)
    paths = {name: os.path.join(folder_of(name), name + ".png") for name in pictures}
    if check and all(isinstance(stamp.get(name), dict) and stamp[name].get("sources") == sources
                     and stamp[name].get("png") == _file_digest(path) for name, path in paths.items()):
        return 0
    bad = []
    for name, data in zip(pictures.keys(), draw_all(pictures)):
        path = paths[name]
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        bad.append(name + ".png differs from what the tool draws")
            except OSError:
                bad.append(name + ".png is missing")
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
            stamp[name] = {"png": hashlib.sha256(data).hexdigest(), "sources": sources}
    if not check:
        os.makedirs(STAMPS, exist_ok=True)
        with open(_stamp_path(tool), "w") as f:
            json.dump(dict(sorted(stamp.items())), f, indent=1)
            f.write("\n")
    for line in bad:
        print(tool + ": " + line, file=sys.stderr)
    return 1 if bad else 0


def value_noise(seed, scale):
    """Smooth 2D noise in [0, 1] with a lattice every `scale` pixels."""
    rng = random.Random(seed)
    table = [rng.random() for _ in range(256)]
    perm = list(range(256))
    rng.shuffle(perm)

    def lattice(ix, iy):
        return table[perm[(perm[ix & 255] + iy) & 255]]

    def f(x, y):
        x /= scale
        y /= scale
        ix, iy = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - ix, y - iy
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * sx
        b = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * sx
        return a + (b - a) * sy

    return f


def periodic_noise(seed, scale, period_x, period_y):
    """Value noise that repeats every period_x by period_y pixels (both multiples of scale)."""
    rng = random.Random(seed)
    px, py = int(period_x // scale), int(period_y // scale)
    grid = [[rng.random() for _ in range(px)] for _ in range(py)]

    def f(x, y):
        x /= scale
        y /= scale
        ix, iy = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - ix, y - iy
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

        def g(i, j):
            return grid[j % py][i % px]

        a = g(ix, iy) + (g(ix + 1, iy) - g(ix, iy)) * sx
        b = g(ix, iy + 1) + (g(ix + 1, iy + 1) - g(ix, iy + 1)) * sx
        return a + (b - a) * sy

    return f


def write_pictures(folder, pictures):
    """Writes pictures (name -> Canvas) as PNGs under the assets' folder, for an art module run
    on its own."""
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    for name, c in pictures.items():
        path = os.path.normpath(os.path.join(root, folder + name + ".png"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, c.width, c.height, c.pixels())
