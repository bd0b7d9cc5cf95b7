"""A proxy for the tests of the SOAP poster: it accepts CONNECT only with the expected credentials
(Basic) and tunnels every CONNECT to the given local port, whatever host was asked. Each CONNECT line
and the credentials it carried are appended to the log file.

Usage: proxy_teste.py <user> <password> <target-port> <log-file> <port-file>
"""
import base64
import os
import socket
import sys
import threading

USUARIO, SENHA, ALVO, REGISTRO, ARQUIVO_PORTA = sys.argv[1:6]
ESPERADO = "Basic " + base64.b64encode(("%s:%s" % (USUARIO, SENHA)).encode()).decode()


def repassar(a, b):
    try:
        while True:
            dados = a.recv(65536)
            if not dados:
                break
            b.sendall(dados)
    except OSError:
        pass
    finally:
        for s in (a, b):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def atender(cliente):
    dados = b""
    while b"\r\n\r\n" not in dados:
        parte = cliente.recv(4096)
        if not parte:
            cliente.close()
            return
        dados += parte
    cabeca = dados.split(b"\r\n\r\n", 1)[0].decode("latin-1").split("\r\n")
    autorizacao = ""
    for linha in cabeca[1:]:
        nome, _, valor = linha.partition(":")
        if nome.strip().lower() == "proxy-authorization":
            autorizacao = valor.strip()
    with open(REGISTRO, "a") as f:
        f.write("%s|%s\n" % (cabeca[0], "ok" if autorizacao == ESPERADO else "recusado"))
    if not cabeca[0].startswith("CONNECT ") or autorizacao != ESPERADO:
        cliente.sendall(b"HTTP/1.1 407 Proxy Authentication Required\r\n"
                        b"Proxy-Authenticate: Basic realm=\"teste\"\r\nContent-Length: 0\r\n\r\n")
        cliente.close()
        return
    destino = socket.create_connection(("127.0.0.1", int(ALVO)))
    cliente.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
    threading.Thread(target=repassar, args=(cliente, destino), daemon=True).start()
    repassar(destino, cliente)


def main():
    servidor = socket.socket()
    servidor.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    servidor.bind(("127.0.0.1", 0))
    servidor.listen(16)
    temporario = ARQUIVO_PORTA + ".tmp"
    with open(temporario, "w") as f:
        f.write(str(servidor.getsockname()[1]))
    os.rename(temporario, ARQUIVO_PORTA)
    while True:
        cliente, _ = servidor.accept()
        threading.Thread(target=atender, args=(cliente,), daemon=True).start()


if __name__ == "__main__":
    main()
