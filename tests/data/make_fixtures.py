#!/usr/bin/env python3
# Independent writer of two reference project files, from the format rules.
def crc(data, seed):
    r = seed
    for b in data:
        for _ in range(8):
            bit = (b ^ r) & 1
            r >>= 1; b >>= 1
            if bit: r ^= 0xA001
    return r
def packet(data, seed):
    n = len(data)
    head = bytes([n]) if n <= 254 else bytes([0xFF, n-255])
    c = (~crc(head+data, seed)) & 0xFFFF
    return head + data + bytes([c & 0xFF, c >> 8])
assert crc(b"123456789", 0) == 0xBB3D
def contact_record(ad, ms, ci, st, zi, co, pa, pn, fa, fn, stamp):
    return (b"AD:"+ad+b"\r"+b"MS:"+ms+b"\r"+b"CI:"+ci+b"\r"+b"ST:"+st+b"\r"+b"ZI:"+zi+b"\r"+
            b"CO:"+co+b"\r"+b"PH:"+pa+b" "+pn+b"\r"+b"FX:"+fa+b" "+fn+b"\r"+b"DC:"+stamp+b"\r")
def finish(image, info):
    f = bytearray(image) + packet(info, 4)
    while len(f) % 32: f.append(0xFF)
    return bytes(f)

# 1. 16K-bit device, directory layout, default name, no protection,
#    "Characters", no texts, 3 serial bytes hexadecimal from ABCDEF.
img = bytearray(b"\xFF"*128)
d = bytes([0xAA,0,0,0,0,0x08,0x01]) + b"IDNR" + bytes([0x80,0x01,0x01,0x00])
p0 = packet(d, 0); assert p0.hex(' ').upper() == "0F AA 00 00 00 00 08 01 49 44 4E 52 80 01 01 00 13 E2"
img[0:18] = p0
data = b"\0\0\0\0" + bytes([0xEF,0xCD,0xAB])
p1 = packet(data + b"\0", 1); assert len(p1) == 11 and p1[0] == 8
img[32:32+len(p1)] = p1
settings = (b"DV:5E\r" b"P0:Y \r" b"P1:PC\r" b"P2:N \r" b"P3:N \r" b"SESTA:\x00\x25\r" b"LEN:\x03\r"
            b"CNT:HEX\r" b"COD:BIN\r" b"START#:\xEF\xCD\xAB\r" b"CN:Acme Devices\r" b"CT:Jo Smith\r")
info = settings + contact_record(b"1 Main Street", b"", b"Springfield", b"IL", b"62701", b"USA",
                                 b"(217)", b"555-0100", b"", b"", b"061503 14:05:09 4.00")
open("directory_16k.0","wb").write(finish(img, info))

# 2. 64K-bit device, raw layout ("Up to 121 bytes"), "Decimal (ASCII)" with 6
#    bytes from 1234, both texts as characters, text 1 "Hello", text 2 "World!".
img = bytearray(b"\xFF"*128)
data = b"\0\0\0\0" + b"Hello" + b"  1234" + b"World!"
p = packet(data, 0); img[0:len(p)] = p
# serial start address in the raw layout: data index d = 5 + 4 = 9, address d + 1 = 10
settings = (b"DV:6D\r" b"P0:PC\r" b"P1:N \r" b"P2:N \r" b"P3:N \r" b"SESTA:\x00\x0A\r" b"LEN:\x06\r"
            b"CNT:DEC\r" b"COD:ASC\r" b"START#:\xD2\x04\x00\x00\x00\x00\r" b"CN:Zentrova Test Lab\r" b"CT:Ana\r")
info = settings + contact_record(b"Kade 5", b"MS-12", b"Delft", b"", b"2611", b"Netherlands",
                                 b"+31", b"15-2000000", b"+31", b"15-2000001", b"123126 23:59:58 4.00")
open("raw_64k.0","wb").write(finish(img, info))
print("wrote directory_16k.0 and raw_64k.0")
