"use strict";
// Starts a ganache Ethereum node for the test suites on 127.0.0.1 with a
// port chosen by the system, then prints one JSON line:
//   {"port": <n>, "chainId": 1, "accounts": [{"address": "0x..", "privateKey": "0x.."}, ...]}
// It exits when its standard input closes, so a crashed test never leaves it behind.
// Usage: node ganache_launcher.js <path of the ganache package>
const ganache = require(process.argv[2]);

const server = ganache.server({
  chain: { chainId: 1 },
  wallet: { deterministic: true, totalAccounts: 4 },
  logging: { quiet: true },
});

let closing = false;
function shutdown(code) {
  if (closing) return;
  closing = true;
  server.close().catch(() => {}).finally(() => process.exit(code));
}

server.listen(0, "127.0.0.1").then(async () => {
  const initial = await server.provider.getInitialAccounts();
  const accounts = Object.entries(initial).map(([address, account]) => ({
    address,
    privateKey: account.secretKey,
  }));
  process.stdout.write(JSON.stringify({ port: server.address().port, chainId: 1, accounts }) + "\n");
}).catch((error) => {
  process.stderr.write("ganache failed to start: " + String(error) + "\n");
  process.exit(1);
});

process.stdin.on("end", () => shutdown(0));
process.stdin.on("error", () => shutdown(0));
process.stdin.resume();
process.on("SIGTERM", () => shutdown(0));
process.on("SIGINT", () => shutdown(0));
