"""Asks a VNC X server (Xtigervnc) listening on a Unix socket for a desktop of
two screens, which it makes two real RandR outputs (VNC-0, VNC-1) that the
desktops' own programs see: RFB 3.8, no authentication, one SetDesktopSize
message.

    python3 vnc_two_outputs.py SOCKET W1xH1 W2xH2   (the second right of the first)
"""
import socket
import struct
import sys
import time


def receive(connection, size):
    data = b""
    while len(data) < size:
        chunk = connection.recv(size - len(data))
        if not chunk:
            raise SystemExit("the VNC server closed the connection")
        data += chunk
    return data


def main():
    path, first, second = sys.argv[1:4]
    (w1, h1), (w2, h2) = (tuple(int(n) for n in size.split("x")) for size in (first, second))
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.connect(path)
    receive(connection, 12)
    connection.sendall(b"RFB 003.008\n")
    count = receive(connection, 1)[0]
    if 1 not in receive(connection, count):
        raise SystemExit("the VNC server asks for authentication")
    connection.sendall(bytes([1]))
    if struct.unpack(">I", receive(connection, 4))[0] != 0:
        raise SystemExit("the VNC server refused the connection")
    connection.sendall(bytes([1]))  # shared
    receive(connection, 20)
    receive(connection, struct.unpack(">I", receive(connection, 4))[0])
    # Raw pixels and the desktop-size extension, which a resize needs.
    connection.sendall(struct.pack(">BxHii", 2, 2, 0, -308))
    screens = [(0, 0, 0, w1, h1), (1, w1, 0, w2, h2)]
    message = struct.pack(">BxHHBx", 251, w1 + w2, max(h1, h2), len(screens))
    for screen_id, x, y, w, h in screens:
        message += struct.pack(">IHHHHI", screen_id, x, y, w, h, 0)
    connection.sendall(message)
    time.sleep(0.5)
    connection.close()


main()
