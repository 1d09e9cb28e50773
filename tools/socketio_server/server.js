// A socket.io 4 server on loopback for the realtime chat tests.
//
//   node server.js --token T [--ping-interval MS] [--ping-timeout MS]
//
// Prints "LISTENING <port>" once it listens, then one JSON line per thing it sees:
//   {"kind":"connect","token":..., "sid":...}     a CONNECT its middleware accepted
//   {"kind":"refused","token":..., "code":...}     a CONNECT it refused
//   {"kind":"event","event":...,"args":[...]}      an event a client emitted
//   {"kind":"disconnect","reason":...}
// Commands on standard input, one per line:
//   emit <event> <json>      every connected client gets the event with that argument
//   emitraw <event> <json>   the same, the argument given as is (any JSON, or a string)
//   emitbinary <event>       an event whose argument is binary
//   disconnect               the server disconnects every client
//   drop                     closes every underlying transport (no disconnect packet)
//   token <new>              the one token the middleware accepts from now on
//   count                    prints {"kind":"count","clients":N}
//   burst <n> <event> <json> emits the event n times; "$i" in the JSON becomes 1..n
//   emitbig <event> <bytes>  every connected client gets {"blob": that many "x"} as one message
const http = require("http");
const readline = require("readline");
const { Server } = require("socket.io");

const args = process.argv.slice(2);
function arg(name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}
let acceptedToken = arg("--token", "good-token");
const pingInterval = parseInt(arg("--ping-interval", "300"), 10);
const pingTimeout = parseInt(arg("--ping-timeout", "300"), 10);

function out(obj) {
  process.stdout.write(JSON.stringify(obj) + "\n");
}

const httpServer = http.createServer();
const io = new Server(httpServer, { transports: ["websocket"], pingInterval, pingTimeout, serveClient: false });

io.use((socket, next) => {
  const token = socket.handshake.auth ? socket.handshake.auth.token : undefined;
  if (socket.handshake.query && socket.handshake.query.token) {
    out({ kind: "token_in_address" });
  }
  if (!token) {
    out({ kind: "refused", token: token === undefined ? null : token, code: "ACCESS_TOKEN_REQUIRED" });
    return next(new Error("ACCESS_TOKEN_REQUIRED"));
  }
  if (token !== acceptedToken) {
    out({ kind: "refused", token, code: "ACCESS_TOKEN_INVALID" });
    return next(new Error("ACCESS_TOKEN_INVALID"));
  }
  next();
});

io.on("connection", (socket) => {
  out({ kind: "connect", token: socket.handshake.auth.token, sid: socket.id });
  socket.onAny((event, ...rest) => out({ kind: "event", event, args: rest }));
  socket.on("disconnect", (reason) => out({ kind: "disconnect", reason }));
});

const rl = readline.createInterface({ input: process.stdin });
rl.on("line", (line) => {
  const trimmed = line.trim();
  if (!trimmed) return;
  const space = trimmed.indexOf(" ");
  const command = space < 0 ? trimmed : trimmed.slice(0, space);
  const rest = space < 0 ? "" : trimmed.slice(space + 1);
  if (command === "emit" || command === "emitraw") {
    const s = rest.indexOf(" ");
    const event = s < 0 ? rest : rest.slice(0, s);
    const text = s < 0 ? "null" : rest.slice(s + 1);
    let value;
    try {
      value = JSON.parse(text);
    } catch (e) {
      value = text;
    }
    io.emit(event, value);
  } else if (command === "burst") {
    const parts = rest.split(" ");
    const n = parseInt(parts[0], 10);
    const event = parts[1];
    const template = parts.slice(2).join(" ");
    for (let i = 1; i <= n; i++) io.emit(event, JSON.parse(template.split("$i").join(String(i))));
  } else if (command === "emitbig") {
    const parts = rest.split(" ");
    io.emit(parts[0], { blob: "x".repeat(parseInt(parts[1], 10)) });
  } else if (command === "emitbinary") {
    io.emit(rest, Buffer.from([1, 2, 3]));
  } else if (command === "disconnect") {
    io.disconnectSockets(true);
  } else if (command === "drop") {
    for (const [, socket] of io.of("/").sockets) socket.conn.close();
  } else if (command === "token") {
    acceptedToken = rest;
  } else if (command === "count") {
    out({ kind: "count", clients: io.of("/").sockets.size });
  }
  out({ kind: "ack", command });
});
rl.on("close", () => process.exit(0));

httpServer.listen(0, "127.0.0.1", () => {
  process.stdout.write("LISTENING " + httpServer.address().port + "\n");
});
