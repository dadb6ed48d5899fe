#!/usr/bin/env python3
"""Prints the translations a compiled Qt translation (.qm) holds for a source
text in a context, one a line, read straight from the file's message table
(independent of Qt's own lookup).
    qm_text.py FILE.qm CONTEXT SOURCE"""
import struct
import sys

MAGIC = bytes.fromhex("3cb86418caef9c95cd211cbf60a1bddd")
MESSAGES = 0x69
END, TRANSLATION, OBSOLETE1, SOURCE, CONTEXT, COMMENT = 1, 3, 5, 6, 7, 8


def blocks(data):
    if data[:16] != MAGIC:
        raise SystemExit("not a .qm file")
    at = 16
    while at + 5 <= len(data):
        tag, length = data[at], struct.unpack(">I", data[at + 1:at + 5])[0]
        yield tag, data[at + 5:at + 5 + length]
        at += 5 + length


def messages(table):
    at, message = 0, {"translations": []}
    while at < len(table):
        tag = table[at]
        at += 1
        if tag == END:
            yield message
            message = {"translations": []}
        elif tag == OBSOLETE1:
            at += 4
        elif tag in (TRANSLATION, SOURCE, CONTEXT, COMMENT):
            length = struct.unpack(">I", table[at:at + 4])[0]
            at += 4
            if length == 0xFFFFFFFF:
                continue
            text = table[at:at + length]
            at += length
            if tag == TRANSLATION:
                message["translations"].append(text.decode("utf-16-be"))
            else:
                message[tag] = text.decode("utf-8")
        else:
            raise SystemExit(f"unknown tag {tag:#x} in the message table")


def main():
    path, context, source = sys.argv[1:4]
    with open(path, "rb") as f:
        data = f.read()
    for tag, table in blocks(data):
        if tag == MESSAGES:
            for message in messages(table):
                if message.get(CONTEXT) == context and message.get(SOURCE) == source:
                    for text in message["translations"]:
                        print(text)


if __name__ == "__main__":
    main()
