// SPDX-License-Identifier: MIT
pragma solidity ^0.8.20;

// Answers receiptAccountOf with a JSON text per owner, the way the wallet's
// receipt contract reports a token holder's available, charged and unlocked
// amounts. An owner without a receipt makes the call revert, which a node
// reports as an error reply.
contract ReceiptAccount {
    mapping(address => string) private receipts;

    function setReceipt(address owner, string calldata receipt) external {
        receipts[owner] = receipt;
    }

    function receiptAccountOf(address owner) external view returns (string memory) {
        string memory receipt = receipts[owner];
        require(bytes(receipt).length > 0, "no receipt");
        return receipt;
    }
}
