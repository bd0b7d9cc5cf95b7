"""A stand-in for a tax authority's web services, for the tests of the SOAP poster and the services.

HTTPS on 127.0.0.1 demanding a client certificate signed by the given CA. Every request is recorded
in the log folder as NNN.linha, NNN.cabecalhos, NNN.certificado and NNN.corpo (request line, headers,
the client certificate's subject, the body as received), then NNN.pronto, and is answered
from the script folder: the lowest-numbered file left there is taken and removed. Its first line
holds the directives "status=200 atraso=0 fechar=0 tipo=text/xml"; the rest is the body.
  atraso=N  waits N seconds before answering (a timeout on the client's side)
  fechar=1  closes the connection without answering (a lost connection)
Without a script file the answer is 500 with the text "sem roteiro".

Usage: servidor_sefaz.py <cert.pem> <key.pem> <client-ca.pem> <script-folder> <log-folder> <port-file>
"""
import http.server
import os
import socket
import ssl
import sys
import threading
import time

CERT, KEY, CA, ROTEIRO, REGISTRO, ARQUIVO_PORTA = sys.argv[1:7]
trava = threading.Lock()
contador = [0]


def proximo_roteiro():
    with trava:
        nomes = sorted(n for n in os.listdir(ROTEIRO) if n.isdigit())
        if not nomes:
            return None
        caminho = os.path.join(ROTEIRO, nomes[0])
        with open(caminho, "rb") as f:
            conteudo = f.read()
        os.remove(caminho)
    primeira, _, corpo = conteudo.partition(b"\n")
    diretivas = dict(p.split("=", 1) for p in primeira.decode().split() if "=" in p)
    return diretivas, corpo


class Tratador(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_POST(self):
        tamanho = int(self.headers.get("Content-Length", "0"))
        corpo = self.rfile.read(tamanho)
        certificado = self.connection.getpeercert() or {}
        assunto = ", ".join("=".join(par) for rdn in certificado.get("subject", ()) for par in rdn)
        with trava:
            contador[0] += 1
            numero = contador[0]
        base = os.path.join(REGISTRO, "%03d" % numero)
        cabecalhos = "".join("%s: %s\n" % (k, v) for k, v in self.headers.items())
        for sufixo, dados in ((".linha", self.requestline.encode()), (".cabecalhos", cabecalhos.encode()),
                              (".certificado", assunto.encode()), (".corpo", corpo)):
            with open(base + sufixo, "wb") as f:
                f.write(dados)
        with open(base + ".pronto", "wb"):
            pass

        roteiro = proximo_roteiro()
        if roteiro is None:
            diretivas, resposta = {"status": "500", "tipo": "text/plain"}, b"sem roteiro"
        else:
            diretivas, resposta = roteiro
        atraso = float(diretivas.get("atraso", "0"))
        if atraso:
            time.sleep(atraso)
        if diretivas.get("fechar") == "1":
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            self.close_connection = True
            return
        try:
            self.send_response(int(diretivas.get("status", "200")))
            self.send_header("Content-Type", diretivas.get("tipo", "application/soap+xml; charset=utf-8"))
            self.send_header("Content-Length", str(len(resposta)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(resposta)
        except OSError:
            pass
        self.close_connection = True


def main():
    contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexto.load_cert_chain(CERT, KEY)
    contexto.load_verify_locations(CA)
    contexto.verify_mode = ssl.CERT_REQUIRED
    servidor = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Tratador)
    servidor.daemon_threads = True
    servidor.socket = contexto.wrap_socket(servidor.socket, server_side=True)
    temporario = ARQUIVO_PORTA + ".tmp"
    with open(temporario, "w") as f:
        f.write(str(servidor.server_address[1]))
    os.rename(temporario, ARQUIVO_PORTA)
    servidor.serve_forever()


if __name__ == "__main__":
    main()
