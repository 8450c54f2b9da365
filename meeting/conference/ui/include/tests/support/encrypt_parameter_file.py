#!/usr/bin/env python3
"""Independent encryption of a parameter file, as a launcher writes one.

  encrypt_parameter_file.py INSTALLATION IN OUT [wrong-key]

Reads the key ("startup.parameter_file_key") and vector
("media.stream_cipher_iv") from the installation file, encrypts IN's bytes
with AES-256-CBC and PKCS#7 padding and writes only the cipher text to OUT.
With "wrong-key" the key's bytes are inverted first.
"""
import base64
import json
import sys

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def main():
    installation, in_path, out_path = sys.argv[1:4]
    with open(installation) as f:
        config = json.load(f)
    key = base64.b64decode(config["startup"]["parameter_file_key"])
    iv = base64.b64decode(config["media"]["stream_cipher_iv"])
    if len(sys.argv) > 4 and sys.argv[4] == "wrong-key":
        key = bytes(b ^ 0xFF for b in key)
    with open(in_path, "rb") as f:
        plain = f.read()
    padder = padding.PKCS7(128).padder()
    padded = padder.update(plain) + padder.finalize()
    encryptor = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    with open(out_path, "wb") as f:
        f.write(encryptor.update(padded) + encryptor.finalize())


if __name__ == "__main__":
    main()
