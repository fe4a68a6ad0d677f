"""Flat, fast drawing of the castles' placeholder art: opaque-ish fills straight into 8-bit RGBA
rows (no supersampling: the castle pieces are large and many, and the rasteriser in raster.py
would take minutes). Coordinates are pixels with y growing upwards from the picture's bottom,
as the castle layout is written; Pix flips them when it stores a row."""

import math

from raster import hex_rgb, shade


def rgba(color):
    """A colour as four bytes; takes "#rrggbb" or a float tuple from raster.hex_rgb/shade."""
    if isinstance(color, str):
        color = hex_rgb(color)
    return tuple(int(max(0.0, min(1.0, c)) * 255 + 0.5) for c in color)


def darker(color, amount):
    return shade(hex_rgb(color) if isinstance(color, str) else color, -amount)


def lighter(color, amount):
    return shade(hex_rgb(color) if isinstance(color, str) else color, amount)


class Pix:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [bytearray(width * 4) for _ in range(height)]

    # -- spans: y up, x right; x1/y1 exclusive
    def span(self, y, x0, x1, c):
        if y < 0 or y >= self.height:
            return
        x0 = max(0, int(x0))
        x1 = min(self.width, int(x1))
        if x1 <= x0:
            return
        row = self.rows[self.height - 1 - int(y)]
        if c[3] == 255:
            row[x0 * 4:x1 * 4] = bytes(c) * (x1 - x0)
            return
        a = c[3] / 255.0
        for x in range(x0, x1):
            k = x * 4
            da = row[k + 3] / 255.0
            oa = a + da * (1 - a)
            if oa <= 0:
                continue
            for i in range(3):
                row[k + i] = int((c[i] * a + row[k + i] * da * (1 - a)) / oa + 0.5)
            row[k + 3] = int(oa * 255 + 0.5)

    def rect(self, x0, y0, x1, y1, color):
        c = rgba(color)
        for y in range(max(0, int(y0)), min(self.height, int(y1))):
            self.span(y, x0, x1, c)

    def poly(self, points, color):
        """Even-odd scanline fill of a polygon."""
        c = rgba(color)
        ys = [p[1] for p in points]
        n = len(points)
        for y in range(max(0, int(math.floor(min(ys)))), min(self.height, int(math.ceil(max(ys))))):
            sy = y + 0.5
            xs = []
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                if (ay <= sy < by) or (by <= sy < ay):
                    xs.append(ax + (sy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                self.span(y, int(xs[i] + 0.5), int(xs[i + 1] + 0.5), c)

    def circle(self, cx, cy, r, color):
        c = rgba(color)
        for y in range(max(0, int(cy - r)), min(self.height, int(cy + r) + 1)):
            dy = y + 0.5 - cy
            if abs(dy) > r:
                continue
            dx = math.sqrt(r * r - dy * dy)
            self.span(y, int(cx - dx + 0.5), int(cx + dx + 0.5), c)

    def line(self, x0, y0, x1, y1, width, color):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / length * width / 2.0, dx / length * width / 2.0
        self.poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)], color)

    def blit(self, other, x, y):
        """Alpha-composites another Pix with its bottom-left corner at (x, y)."""
        for j in range(other.height):
            ty = y + j
            if ty < 0 or ty >= self.height:
                continue
            src = other.rows[other.height - 1 - j]
            dst = self.rows[self.height - 1 - ty]
            for i in range(other.width):
                tx = x + i
                if tx < 0 or tx >= self.width:
                    continue
                k = i * 4
                sa = src[k + 3]
                if sa == 0:
                    continue
                d = tx * 4
                if sa == 255:
                    dst[d:d + 4] = src[k:k + 4]
                    continue
                a = sa / 255.0
                da = dst[d + 3] / 255.0
                oa = a + da * (1 - a)
                for c in range(3):
                    dst[d + c] = int((src[k + c] * a + dst[d + c] * da * (1 - a)) / oa + 0.5)
                dst[d + 3] = int(oa * 255 + 0.5)

    def scaled(self, width, height):
        """A box-filtered copy of another size (for icons and previews)."""
        out = Pix(width, height)
        sx, sy = self.width / width, self.height / height
        for j in range(height):
            y0, y1 = int(j * sy), max(int(j * sy) + 1, int((j + 1) * sy))
            for i in range(width):
                x0, x1 = int(i * sx), max(int(i * sx) + 1, int((i + 1) * sx))
                acc = [0.0, 0.0, 0.0, 0.0]
                n = 0
                for yy in range(y0, min(y1, self.height)):
                    row = self.rows[yy]
                    for xx in range(x0, min(x1, self.width)):
                        k = xx * 4
                        a = row[k + 3]
                        acc[0] += row[k] * a
                        acc[1] += row[k + 1] * a
                        acc[2] += row[k + 2] * a
                        acc[3] += a
                        n += 1
                k = i * 4
                if acc[3] > 0:
                    out.rows[j][k:k + 3] = bytes(int(acc[c] / acc[3] + 0.5) for c in range(3))
                out.rows[j][k + 3] = int(acc[3] / max(n, 1) + 0.5)
        return out

    def outline(self, color, width=2):
        """A new picture: the edge of this picture's opaque area, `width` pixels wide outside it."""
        c = bytes(rgba(color))
        out = Pix(self.width, self.height)
        solid = [[row[x * 4 + 3] > 40 for x in range(self.width)] for row in self.rows]
        for y in range(self.height):
            for x in range(self.width):
                if solid[y][x]:
                    continue
                near = False
                for dy in range(-width, width + 1):
                    yy = y + dy
                    if yy < 0 or yy >= self.height:
                        continue
                    r = solid[yy]
                    for dx in range(-width, width + 1):
                        xx = x + dx
                        if 0 <= xx < self.width and r[xx]:
                            near = True
                            break
                    if near:
                        break
                if near:
                    out.rows[y][x * 4:x * 4 + 4] = c
        return out
