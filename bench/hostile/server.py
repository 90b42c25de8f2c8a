#!/usr/bin/python3
"""A hostile banner server for the measuring harness (hostile.py).

    server.py --list {huge,mixed,good} [--port 80] [--log FILE]

Serves, over HTTP/1.0:
  /banner.ini     the link list: "huge" (300,000 entries, about 21 MB), "mixed"
                  (one entry for each picture below, ending with the stuck one),
                  "good" (one ordinary banner)
  /good.gif, /good2.gif, /p/*.gif   an ordinary 88 x 31 banner
  /big256.gif     256 MiB of zero bytes
  /padded100.gif  a valid 88 x 31 GIF grown to 100 MiB by a comment before its picture
  /bomb.gif       35 bytes declaring a 5000 x 5000 canvas
  /frames.gif     a 1500 x 1500 canvas with 300 one-pixel frames (about 7 kB)
  /lying.gif      announces 64 bytes and sends 8 MiB
  /stuck.gif      reads the request and never answers
Anything else is a 404 page of correct length. Prints "ready" once listening;
logs one line per request (time, path, bytes sent) to --log.
"""

import argparse
import http.server
import os
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bodies  # noqa: E402

NEVER = threading.Event()

MIXED = ["good.gif", "big256.gif", "padded100.gif", "bomb.gif", "frames.gif", "good2.gif", "stuck.gif"]


def fixed(data):
    return len(data), lambda: iter([data])


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    server_version = "hostile"
    sys_version = ""

    def log_message(self, *args):
        pass

    def note(self, sent, what=""):
        log = self.server.log
        if log:
            log.write(f"{time.time():.3f} {self.path} {sent} {what}\n")
            log.flush()

    def send_body(self, length, gen, declared=None, status=200):
        self.send_response(status)
        self.send_header("Content-Length", str(length if declared is None else declared))
        self.end_headers()
        sent = 0
        try:
            for piece in gen():
                self.wfile.write(piece)
                sent += len(piece)
        except (BrokenPipeError, ConnectionResetError):
            self.note(sent, "cut by the client")
            return
        self.note(sent)

    def do_GET(self):
        path = self.path.split("?")[0]
        srv = self.server
        if path == "/banner.ini":
            return self.send_body(*fixed(srv.list_body))
        if path in ("/good.gif", "/good2.gif") or (path.startswith("/p/") and path.endswith(".gif")):
            shade = 1 if path == "/good2.gif" else (sum(path.encode()) % 3 if path.startswith("/p/") else 0)
            return self.send_body(*fixed(bodies.good_gif(shade=shade)))
        if path == "/big256.gif":
            return self.send_body(*bodies.zeros_parts())
        if path == "/padded100.gif":
            return self.send_body(*bodies.padded_gif_parts())
        if path == "/bomb.gif":
            return self.send_body(*fixed(bodies.bomb_gif()))
        if path == "/frames.gif":
            return self.send_body(*fixed(bodies.frames_gif()))
        if path == "/lying.gif":
            body = bodies.good_gif()
            length, gen = bodies.zeros_parts(bodies.LYING_SENT - len(body))
            return self.send_body(bodies.LYING_SENT, lambda: iter([body, *gen()]), declared=bodies.LYING_DECLARED)
        if path == "/stuck.gif":
            self.note(0, "held")
            NEVER.wait()
            return
        page = b"<html><body>not here</body></html>\n"
        return self.send_body(*fixed(page), status=404)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--list", choices=["huge", "mixed", "good"], default="good")
    p.add_argument("--host", default=bodies.HOST)
    p.add_argument("--port", type=int, default=80)
    p.add_argument("--log")
    args = p.parse_args()

    srv = http.server.ThreadingHTTPServer((args.host, args.port), Handler)
    srv.daemon_threads = True
    if args.list == "huge":
        srv.list_body = bodies.huge_list()
    elif args.list == "mixed":
        srv.list_body = bodies.banner_list([(bodies.SITE + name, name) for name in MIXED])
    else:
        srv.list_body = bodies.banner_list([(bodies.SITE + "good.gif", "good")])
    srv.log = open(args.log, "a") if args.log else None
    print("ready", flush=True)
    try:
        srv.serve_forever(poll_interval=0.1)
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
