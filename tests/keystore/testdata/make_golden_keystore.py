#!/usr/bin/env python3
"""Writes golden_keystore.json without the wallet's own code.

scrypt and SHA3-256 come from Python's hashlib, AES-128-CTR from the openssl
command-line tool. The key is private key 1, whose public key is the curve's
generator G, so every public field follows from published constants.
"""
import hashlib
import json
import subprocess

PASSWORD = "golden pässword"
PRIVATE_KEY = (1).to_bytes(32, "big")
SALT = bytes.fromhex("a1" * 16 + "5e" * 16)
IV = bytes.fromhex("0102030405060708")
N, R, P, DKLEN = 1024, 8, 1, 32

GX = bytes.fromhex("79be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798")
GY = bytes.fromhex("483ada7726a3c4655da4fbfc0e1108a8fd17b448a68554199c47d08ffb10d4b8")

derived = hashlib.scrypt(PASSWORD.encode("utf-8"), salt=SALT, n=N, r=R, p=P, dklen=DKLEN)
ciphertext = subprocess.run(
    ["openssl", "enc", "-aes-128-ctr", "-nosalt", "-K", derived[:16].hex(),
     "-iv", (IV + bytes(8)).hex()],
    input=PRIVATE_KEY, capture_output=True, check=True).stdout
mac = hashlib.sha3_256(derived[16:] + ciphertext[-32:]).digest()
pub_hash = hashlib.sha3_256(GX + GY).digest()[-20:]

keystore = {
    "crypto": {
        "cipher": "aes-128-ctr",
        "cipherparams": {"cipher": "aes-128-ctr", "bitLen": 128, "iv": IV.hex()},
        "ciphertext": ciphertext.hex(),
        "kdf": "scrypt",
        "kdfparams": {"dklen": DKLEN, "n": N, "p": P, "r": R, "salt": SALT.hex()},
        "mac": mac.hex(),
    },
    "pubHash": pub_hash.hex(),
    "address": "7e5f4552091a69125d5dfcb7b8c2659029395bdf",
    "zorId": {"citizenId": "1a2b3c4d5e6f7081", "accountNum": 3},
    "ethereum": {"address": "7e5f4552091a69125d5dfcb7b8c2659029395bdf"},
    "bitcoin": {"address": "1BgGZ9tcN4rm9KBzDn7KprQz87SZ26SAMH"},
    "id": "6f1c2d3e-4b5a-4c6d-8e7f-0a1b2c3d4e5f",
    "name": "golden",
    "role": "citizen",
    "state": "active",
    "created_at": 1700000000000,
    "version": 4,
}
with open("golden_keystore.json", "w", encoding="utf-8") as f:
    json.dump(keystore, f, indent=2, ensure_ascii=False)
    f.write("\n")
