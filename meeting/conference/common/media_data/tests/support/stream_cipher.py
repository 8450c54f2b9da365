#!/usr/bin/env python3
"""Independent stream-cipher implementation for the known-answer tests.

Each input line is tab-separated hex: account, stream id (decimal), salt,
initialisation vector, payload[, ciphertext].

  encrypt IN OUT  writes each line's ciphertext (hex), one per line.
  decrypt IN OUT  decrypts each line's ciphertext and writes "ok" or
                  "bad <line>" per line.
"""
import hashlib
import sys

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def key_for(account, stream_id, salt):
    text = account + b"." + str(stream_id).encode()
    return hashlib.pbkdf2_hmac("sha1", text, salt, 1000, 32)


def main():
    mode, in_path, out_path = sys.argv[1:4]
    keys = {}
    out = []
    with open(in_path) as lines:
        for number, line in enumerate(lines, 1):
            fields = line.rstrip("\n").split("\t")
            account = bytes.fromhex(fields[0])
            stream_id = int(fields[1])
            salt = bytes.fromhex(fields[2])
            iv = bytes.fromhex(fields[3])
            payload = bytes.fromhex(fields[4])
            key = keys.setdefault((account, stream_id, salt),
                                  key_for(account, stream_id, salt))
            cipher = Cipher(algorithms.AES(key), modes.CBC(iv))
            if mode == "encrypt":
                padder = padding.PKCS7(128).padder()
                data = padder.update(payload) + padder.finalize()
                enc = cipher.encryptor()
                out.append((enc.update(data) + enc.finalize()).hex())
            else:
                dec = cipher.decryptor()
                data = dec.update(bytes.fromhex(fields[5])) + dec.finalize()
                unpadder = padding.PKCS7(128).unpadder()
                try:
                    plain = unpadder.update(data) + unpadder.finalize()
                except ValueError:
                    plain = None
                out.append("ok" if plain == payload else "bad %d" % number)
    with open(out_path, "w") as result:
        result.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
