// Pellow, the SMS program: conversations grouped by the other party.

int main() {
    return 0;
}
