#!/usr/bin/env python3
"""A name server on one loopback address that answers every query at once
with "no such name", so that a test IRC server's own resolver gives up on a
client's host name at once instead of waiting for a server that is not
there. It looks nothing up and ends when the process it watches ends.

    refusing-dns.py ADDRESS WATCHED_PID
"""

import ipaddress
import os
import select
import socket
import sys


def main():
    address, watched = sys.argv[1], int(sys.argv[2])
    if not ipaddress.ip_address(address).is_loopback:
        sys.exit(f"{address} is not a loopback address")
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    # A responder of a server just stopped may still hold the port briefly.
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind((address, 53))
    while True:
        ready, _, _ = select.select([sock], [], [], 1.0)
        try:
            os.kill(watched, 0)
        except ProcessLookupError:
            return
        if not ready:
            continue
        query, peer = sock.recvfrom(4096)
        if len(query) < 12:
            continue
        # The query's id and question, flagged as a response (QR), recursion
        # available, rcode 3 (NXDOMAIN), no answers.
        flags = 0x8000 | (query[2] & 0x01) << 8 | 0x0080 | 3
        answer = query[:2] + flags.to_bytes(2, "big") + query[4:6] + bytes(6) + query[12:]
        sock.sendto(answer, peer)


if __name__ == "__main__":
    main()
