"""A local SMTP server for the tests of the invoice e-mail (aiosmtpd on 127.0.0.1).

Modes: "starttls" (STARTTLS required before anything else, then AUTH), "smtps" (TLS from the
first byte) or "quit-recusado" (as "starttls", but QUIT is answered with a refusal). Every session must log in with the given user and password. A recipient whose
address holds "recusado" is refused with 550. Every message received is recorded in the output
folder as NNN.envelope (MAIL FROM, its options, each RCPT TO, the TLS and login state),
NNN.eml (the message as received), NNN.cabecalhos (each header decoded: "Name: value"),
NNN.corpo (the decoded text part, when present), NNN.anexo.K with NNN.anexos (the decoded bytes and
the name of each attachment, in order), and finally NNN.pronto.

Usage: servidor_smtp.py <cert.pem> <key.pem> <mode> <user> <password> <output-folder> <port-file>
"""
import asyncio
import email
import logging
import os
import ssl
import sys
import warnings
from email import policy

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

CERT, KEY, MODO, USUARIO, SENHA, SAIDA, ARQUIVO_PORTA = sys.argv[1:8]
# The server's own warnings (its deprecations, AUTH over implicit TLS) are no output of the tests.
warnings.simplefilter("ignore")
logging.getLogger("mail.log").setLevel(logging.ERROR)


def gravar(nome, dados):
    with open(os.path.join(SAIDA, nome), "wb") as f:
        f.write(dados if isinstance(dados, bytes) else dados.encode("utf-8"))


class Tratador:
    def __init__(self):
        self.numero = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if "recusado" in address:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.numero += 1
        base = "%03d" % self.numero
        linhas = ["MAIL FROM: " + envelope.mail_from, "OPCOES: " + " ".join(envelope.mail_options)]
        linhas += ["RCPT TO: " + r for r in envelope.rcpt_tos]
        cifrada = server.transport.get_extra_info("ssl_object") is not None
        linhas.append("TLS: " + ("sim" if cifrada else "nao"))
        login = getattr(session.auth_data, "login", None) or b""
        linhas.append("LOGIN: " + login.decode())
        gravar(base + ".envelope", "\n".join(linhas) + "\n")
        gravar(base + ".eml", envelope.original_content)
        mensagem = email.message_from_bytes(envelope.original_content, policy=policy.default)
        gravar(base + ".cabecalhos", "".join("%s: %s\n" % (k, str(v)) for k, v in mensagem.items()))
        corpo = mensagem.get_body(preferencelist=("plain", "html"))
        if corpo is not None:
            gravar(base + ".corpo", corpo.get_content())
        nomes = []
        for k, parte in enumerate(mensagem.iter_attachments(), 1):
            nomes.append(parte.get_filename() or "")
            gravar("%s.anexo.%d" % (base, k), parte.get_payload(decode=True))
        gravar(base + ".anexos", "".join(n + "\n" for n in nomes))
        gravar(base + ".pronto", "")
        return "250 2.0.0 OK"


def autenticar(server, session, envelope, mechanism, auth_data):
    if (isinstance(auth_data, LoginPassword) and auth_data.login == USUARIO.encode()
            and auth_data.password == SENHA.encode()):
        return AuthResult(success=True, auth_data=auth_data)
    return AuthResult(success=False, handled=False)


class SmtpQueRecusaQuit(SMTP):
    async def smtp_QUIT(self, arg):
        await self.push("554 5.3.0 Encerramento recusado")
        self.transport.close()


async def principal():
    contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexto.load_cert_chain(CERT, KEY)
    tratador = Tratador()
    starttls = MODO in ("starttls", "quit-recusado")
    classe = SmtpQueRecusaQuit if MODO == "quit-recusado" else SMTP

    def fabrica():
        return classe(tratador, hostname="servidor.teste", decode_data=False,
                    tls_context=contexto if starttls else None, require_starttls=starttls,
                    authenticator=autenticar, auth_required=True, auth_require_tls=starttls)

    servidor = await asyncio.get_running_loop().create_server(
        fabrica, "127.0.0.1", 0, ssl=contexto if MODO == "smtps" else None)
    temporario = ARQUIVO_PORTA + ".tmp"
    with open(temporario, "w") as f:
        f.write(str(servidor.sockets[0].getsockname()[1]))
    os.rename(temporario, ARQUIVO_PORTA)
    async with servidor:
        await servidor.serve_forever()


if __name__ == "__main__":
    asyncio.run(principal())
