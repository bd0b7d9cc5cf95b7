"""A stand-in for a tax authority's web services, for the tests of the SOAP poster and the services.

HTTPS on 127.0.0.1 demanding a client certificate signed by the given CA. Every request is recorded
in the log folder as NNN.linha, NNN.cabecalhos, NNN.certificado and NNN.corpo (request line, headers,
the client certificate's subject, the body as received), then NNN.pronto, and is answered
from the script folder: the lowest-numbered file left there is taken and removed. Its first line
holds the directives "status=200 atraso=0 fechar=0 tipo=text/xml"; the rest is the body.
  atraso=N  waits N seconds before answering (a timeout on the client's side)
  fechar=1  closes the connection without answering (a lost connection)
Without a script file the answer is 500 with the text "sem roteiro".

Like the authority, it adds up every note of a batch sent (enviNFe): each figure of total/ICMSTot
must be the sum of what the items carry, and vNF what those figures make. The verdict is written
as NNN.totais ("ok", or the code and reason of the first figure that differs). A note refused so
is refused where the authority says it: the scripted answer that carries its protocol (the batch
result, or a synchronous answer) is given with that code and reason instead of its own.

Usage: servidor_sefaz.py <cert.pem> <key.pem> <client-ca.pem> <script-folder> <log-folder> <port-file>
"""
import http.server
import os
import re
import socket
import ssl
import sys
import threading
import time
import xml.etree.ElementTree as ET
from decimal import Decimal, InvalidOperation

CERT, KEY, CA, ROTEIRO, REGISTRO, ARQUIVO_PORTA = sys.argv[1:7]
trava = threading.Lock()
contador = [0]
# The notes whose totals were refused, by access key: (code, reason).
recusadas = {}

NS = "{http://www.portalfiscal.inf.br/nfe}"
# Figure of ICMSTot, where the items carry it (paths under det), the authority's code and reason.
TOTAIS = [
    ("vBC", "imposto/ICMS//vBC", 531, "Rejeicao: Total da BC ICMS difere do somatorio dos itens"),
    ("vICMS", "imposto/ICMS//vICMS", 532, "Rejeicao: Total do ICMS difere do somatorio dos itens"),
    ("vBCST", "imposto/ICMS//vBCST", 533, "Rejeicao: Total da BC ICMS-ST difere do somatorio dos itens"),
    ("vST", "imposto/ICMS//vICMSST", 534, "Rejeicao: Total do ICMS-ST difere do somatorio dos itens"),
    ("vProd", "prod/vProd", 564, "Rejeicao: Total do Produto / Servico difere do somatorio dos itens"),
    ("vFrete", "prod/vFrete", 535, "Rejeicao: Total do Frete difere do somatorio dos itens"),
    ("vSeg", "prod/vSeg", 536, "Rejeicao: Total do Seguro difere do somatorio dos itens"),
    ("vDesc", "prod/vDesc", 537, "Rejeicao: Total do Desconto difere do somatorio dos itens"),
    ("vII", "imposto/II/vII", 601, "Rejeicao: Total do II difere do somatorio dos itens"),
    ("vIPI", "imposto/IPI//vIPI", 538, "Rejeicao: Total do IPI difere do somatorio dos itens"),
    ("vPIS", "imposto/PIS//vPIS", 602, "Rejeicao: Total do PIS difere do somatorio dos itens sujeitos ao ICMS"),
    ("vCOFINS", "imposto/COFINS//vCOFINS", 603,
     "Rejeicao: Total do COFINS difere do somatorio dos itens sujeitos ao ICMS"),
    ("vOutro", "prod/vOutro", 604, "Rejeicao: Total do vOutro difere do somatorio dos itens"),
]


def valor(elemento, caminho):
    total = Decimal(0)
    # "a/b//c": the namespace on every step; an empty step is the descendant step.
    caminho = "/".join(NS + passo if passo else "" for passo in caminho.split("/"))
    for e in elemento.findall(caminho):
        try:
            total += Decimal((e.text or "0").strip())
        except InvalidOperation:
            pass
    return total


def confere_totais(nfe):
    """The first figure of the note's totals that its items do not make: (code, reason), or None."""
    inf = nfe.find(NS + "infNFe")
    if inf is None:
        return None
    tot = inf.find(NS + "total/" + NS + "ICMSTot")
    if tot is None:
        return None  # a document without the group is the schema's to refuse, not the totals'

    itens = inf.findall(NS + "det")
    figuras = {}
    for nome, caminho, codigo, motivo in TOTAIS:
        somado = sum((valor(d, caminho) for d in itens), Decimal(0))
        declarado = valor(tot, nome)
        figuras[nome] = declarado
        if somado != declarado:
            return (codigo, motivo)
    vnf = (figuras["vProd"] - figuras["vDesc"] - valor(tot, "vICMSDeson") + figuras["vST"] + figuras["vFrete"] +
           figuras["vSeg"] + figuras["vOutro"] + figuras["vII"] + figuras["vIPI"] +
           valor(inf, "total/ISSQNtot/vServ"))
    if vnf != valor(tot, "vNF"):
        return (610, "Rejeicao: Total da NF difere do somatorio dos Valores compoe o valor Total da NF.")
    return None


def confere_lote(corpo):
    """Adds up every note of a batch sent; the verdict of the request (None when it sends no note)."""
    if b"enviNFe" not in corpo:
        return None
    try:
        raiz = ET.fromstring(corpo)
    except ET.ParseError:
        return "ilegivel"
    veredito = "ok"
    for nfe in raiz.iter(NS + "NFe"):
        inf = nfe.find(NS + "infNFe")
        chave = (inf.get("Id") or "")[3:] if inf is not None else ""
        recusa = confere_totais(nfe)
        with trava:
            if recusa:
                recusadas[chave] = recusa
            else:
                recusadas.pop(chave, None)
        if recusa and veredito == "ok":
            veredito = "%d %s" % recusa
    return veredito


def aplica_recusas(resposta):
    """The answer with the authority's refusal in the protocol of every note refused by its totals."""
    if b"infProt" not in resposta or (b"retConsReciNFe" not in resposta and b"retEnviNFe" not in resposta):
        return resposta
    texto = resposta.decode("utf-8", "replace")

    def troca(m):
        prot = m.group(0)
        chave = re.search(r"<chNFe>(\d+)</chNFe>", prot)
        with trava:
            recusa = recusadas.get(chave.group(1)) if chave else None
        if not recusa:
            return prot
        prot = re.sub(r"<nProt>.*?</nProt>|<digVal>.*?</digVal>", "", prot)
        prot = re.sub(r"<cStat>\d+</cStat>", "<cStat>%d</cStat>" % recusa[0], prot)
        return re.sub(r"<xMotivo>.*?</xMotivo>", "<xMotivo>%s</xMotivo>" % recusa[1], prot)

    return re.sub(r"<infProt>.*?</infProt>", troca, texto, flags=re.S).encode("utf-8")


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
        veredito = confere_lote(corpo)
        if veredito is not None:
            with open(base + ".totais", "wb") as f:
                f.write(veredito.encode())
        with open(base + ".pronto", "wb"):
            pass

        roteiro = proximo_roteiro()
        if roteiro is None:
            diretivas, resposta = {"status": "500", "tipo": "text/plain"}, b"sem roteiro"
        else:
            diretivas, resposta = roteiro
            resposta = aplica_recusas(resposta)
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
